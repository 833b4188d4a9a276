#pragma once
// Names and moves of artwork files in the gallery folder.

#include <string>
#include <vector>

// The artwork extension, with its dot.
inline const std::string kArtworkSuffix = ".vrd";

// "1920 x 1080 px": a canvas size as the gallery and the new-artwork screen write it.
std::string size_caption(int width, int height);

// The file name a copy of the artwork at `path` gets beside the names already in the
// folder: its base name without a copy number, then "_2", "_3", ... as the first free
// number (names compared without regard to case).
std::string copy_artwork_name(const std::string& path, const std::vector<std::string>& names);

// Gallery order of file names, oldest first: by name in byte order, except that a copy
// number ("tree_10.vrd") counts by its value and ranks the copy right after the name
// it was copied from, so "tree.vrd" < "tree_2.vrd" < "tree_10.vrd".
bool gallery_name_less(const std::string& a, const std::string& b);

// The ".vrd" names of the folder's files, in no particular order.
std::vector<std::string> artwork_names(const std::string& folder);

// Claims a file for a new artwork named by its time stamp: an empty file made exclusively
// under the first name no entry of the folder uses, so no other artwork, in this program or
// another copy of it, can take it over. A second artwork in the same second gets "_2", a third
// "_3", and so on. Where nothing can be created the first free name comes back unclaimed,
// and saving there fails as it would anyway.
std::string claim_new_artwork_path(const std::string& folder, const std::string& stamp);

// Copies the artwork under its copy name; the new path, or empty when the copy failed.
std::string copy_artwork_file(const std::string& path, const std::string& folder);

// Moves the file to the desktop's trash: the home trash, or for a file on another device
// the trash at the top of its volume when that is a folder of the user's own that no one
// else can write, else the home trash. A move across devices copies the file, checks the
// copy and only then removes the original. When the move into a trash fails, the file stays
// where it was. Only where no trash can be had at all (there is no home) is the file removed
// for good. True when the file is gone from its folder.
bool move_to_trash(const std::string& path);
