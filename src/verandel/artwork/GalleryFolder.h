#pragma once
// Names and moves of artwork files in the gallery folder.

#include <string>
#include <vector>

class ofStagedFile;
struct ofFileStamp;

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

// The names of every entry of the folder (files, folders, links to nothing, hidden ones), in
// no particular order; none where it cannot be listed.
std::vector<std::string> entry_names(const std::string& folder);

// Claims a file for a new artwork named by its time stamp: an empty file made exclusively
// under the first name no entry of the folder uses, so no other artwork, in this program or
// another copy of it, can take it over. A second artwork in the same second gets "_2", a third
// "_3", and so on. The claim itself decides: a name the listing missed is passed over when its
// creation finds it taken. Empty when no file could be claimed. With `claimed`, also the version
// of the file made, which the artwork's first save may replace.
std::string claim_new_artwork_path(const std::string& folder, const std::string& stamp,
                                   ofFileStamp* claimed = nullptr);

// Marks a new artwork's claimed file as in use for as long as the hold lives, so that no gallery
// listing, of this program or another copy of it, takes the still empty file for what a cut-off
// start left. A hold on a path that cannot be opened holds nothing.
class ArtworkFileHold
{
public:
    ArtworkFileHold() = default;
    explicit ArtworkFileHold(const std::string& path);
    ~ArtworkFileHold();
    ArtworkFileHold(ArtworkFileHold&& other) noexcept;
    ArtworkFileHold& operator=(ArtworkFileHold&& other) noexcept;
    ArtworkFileHold(const ArtworkFileHold&) = delete;
    ArtworkFileHold& operator=(const ArtworkFileHold&) = delete;

private:
    int mDescriptor = -1;
};

// Removes the empty files that new artworks claimed under their time stamp and that no hold
// keeps: a start cut off before the artwork's first save left them, and they hold no painting.
// Nothing with content, no other name, no link and no file of another user is touched.
void settle_empty_claims(const std::string& folder);

// Copies the artwork under its copy name, skipping every name an entry holds. The copy is
// written whole beside its place first and then takes a name that no entry has, so it appears
// whole or not at all. The new path, or empty when the copy failed.
std::string copy_artwork_file(const std::string& path, const std::string& folder);

// Gives the staged file (written in `folder`) the copy name of the artwork at `path`, skipping
// every name an entry holds, so it appears whole or not at all and replaces nothing. The new
// path, or empty when it could not be placed.
std::string place_as_copy(ofStagedFile& copy, const std::string& path, const std::string& folder);

// Settles what cut-off saves and copies left in the folder (ofForEachAbandonedReplacement). A
// leftover that reads as a whole artwork is a painting: it takes its artwork's place where
// that file is missing or empty (a new artwork never saved), and goes to the trash beside a
// file of its own. Any other leftover is removed once it has expired.
void settle_abandoned_saves(const std::string& folder);

// The gallery folder's entries as paths, newest first (the reverse of gallery_name_less),
// after its abandoned saves and then its empty claims are settled. A folder listed and found empty first gets
// the examples folder's files copied in, none of them over an existing file. A folder that cannot be listed
// gives nothing, and nothing is written into it.
std::vector<std::string> list_gallery(const std::string& folder, const std::string& examples);

// Moves the file to the desktop's trash: the home trash, or for a file on another device
// the trash at the top of its volume when that is a folder of the user's own that no one
// else can write, else the home trash. A move across devices copies the file, checks the
// copy and only then removes the original, unless a save has replaced it meanwhile. When the
// move into a trash fails, the file stays where it was. Only where no trash can be had at all
// (there is no home) is the file removed for good, and only for a delete the user asked for.
// True when the file is gone from its folder.
bool move_to_trash(const std::string& path);

// Moves a save's leftover to the trash as move_to_trash does, recorded under the name of the
// artwork it was written for (a file of the same folder), so that a restore brings it back as
// an artwork. Where no trash can be had it stays. True when it is gone from its folder.
bool move_leftover_to_trash(const std::string& leftover, const std::string& artwork);
