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

// Removes the temporary files an interrupted save of the artwork writer leaves beside
// its target, "<name>.vrd." and six lower-case letters or digits; nothing else.
void remove_interrupted_saves(const std::string& folder);

// The ".vrd" names of the folder's files, in no particular order.
std::vector<std::string> artwork_names(const std::string& folder);

// A path for a new artwork named by its time stamp that no entry of the folder uses, so no
// existing file is ever taken over: a second artwork in the same second gets "_2", a
// third "_3", and so on.
std::string new_artwork_path(const std::string& folder, const std::string& stamp);

// Copies the artwork under its copy name; the new path, or empty when the copy failed.
std::string copy_artwork_file(const std::string& path, const std::string& folder);

// Moves the file to the desktop's trash: the home trash, or for a file on another device
// the trash at the top of its volume. Only where there is no such trash is the file
// removed for good; nothing is written anywhere else. True when the file is gone from
// its folder.
bool move_to_trash(const std::string& path);
