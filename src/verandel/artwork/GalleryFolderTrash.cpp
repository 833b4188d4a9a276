// The desktop trash as the freedesktop.org trash convention lays it out: the home trash
// "$XDG_DATA_HOME/Trash", or "$topdir/.Trash-$uid" for a file on another device, each
// holding "files/" and "info/<name>.trashinfo".
#include "verandel/artwork/GalleryFolder.h"

#include "kit/ofFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives up on finding a free name in the trash after this many.
constexpr int kMaxTrashNameTries = 1000;
constexpr char kInfoSuffix[] = ".trashinfo";
// The longest name in "files", so that its info file's name still fits the file system.
constexpr std::size_t kMaxTrashNameBytes = NAME_MAX - (sizeof kInfoSuffix - 1);

std::optional<struct stat> statOf(const std::string& path, bool followLink = true)
{
    struct stat st = {};
    if ((followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        return std::nullopt;
    }
    return st;
}

std::string homeTrashPath()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/Trash";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/Trash";
    }
    return {};
}

// The device of the place, or of the nearest folder above it that exists.
std::optional<dev_t> deviceAt(fs::path place)
{
    for (; !place.empty(); place = place.parent_path()) {
        if (const auto st = statOf(place.string())) {
            return st->st_dev;
        }
        if (place == place.root_path()) {
            break;
        }
    }
    return std::nullopt;
}

// The highest folder above `folder` (a canonical path) on the same device.
std::string mountTop(fs::path folder, dev_t device)
{
    while (folder != folder.root_path()) {
        const auto parent = statOf(folder.parent_path().string());
        if (!parent || parent->st_dev != device) {
            break;
        }
        folder = folder.parent_path();
    }
    return folder.string();
}

bool makeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// A volume's trash lies on shared ground: it must be a real folder of ours, not a link, that
// no one else can write, or others could plant links in it.
bool isOwnFolder(const std::string& path)
{
    const auto st = statOf(path, false);
    return st && S_ISDIR(st->st_mode) && st->st_uid == ::getuid() && (st->st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isFolder(const std::string& path)
{
    const auto st = statOf(path);
    return st && S_ISDIR(st->st_mode);
}

// "files" and "info" below a trash folder that exists, checked as the trash itself is.
bool makeTrashParts(const std::string& trash, bool (*isUsable)(const std::string&))
{
    for (const char* part : {"/files", "/info"}) {
        if (!makeFolder(trash + part) || !isUsable(trash + part)) {
            return false;
        }
    }
    return true;
}

bool makeHomeTrash(const std::string& trash)
{
    std::error_code error;
    fs::create_directories(fs::path(trash).parent_path(), error);
    return makeFolder(trash) && isFolder(trash) && makeTrashParts(trash, isFolder);
}

// The volume's trash, or empty when it cannot be made or is not safe to use.
std::string volumeTrash(const std::string& topdir)
{
    const std::string trash = (topdir == "/" ? "" : topdir) + "/.Trash-" + std::to_string(::getuid());
    return makeFolder(trash) && isOwnFolder(trash) && makeTrashParts(trash, isOwnFolder) ? trash
                                                                                         : std::string();
}

// Every byte but the unreserved characters of a URL and "/" as %XX.
std::string urlEncodedPath(const std::string& path)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string trashInfo(const std::string& originalPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + urlEncodedPath(originalPath) + "\nDeletionDate=" + date + "\n";
}

// "tree.vrd", then "tree.2.vrd", "tree.3.vrd", ...; a name too long for the trash keeps its
// number and extension and loses the end of its stem, cut before a UTF-8 sequence. The info
// file holds the whole original path, so a restore gives the full name back.
std::string trashName(const std::string& name, int number)
{
    const std::size_t dot = name.rfind('.');
    std::size_t split = dot == std::string::npos || dot == 0 ? name.size() : dot;
    if (name.size() - split > kMaxTrashNameBytes / 2) {
        split = name.size();
    }
    std::string stem = name.substr(0, split);
    const std::string tail = (number == 1 ? "" : "." + std::to_string(number)) + name.substr(split);
    if (stem.size() + tail.size() > kMaxTrashNameBytes) {
        std::size_t cut = kMaxTrashNameBytes - tail.size();
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        stem.resize(cut);
    }
    return stem + tail;
}

enum class CrossDeviceMove
{
    Moved,
    Failed,          // the copy is gone and the original stays
    OriginalChanged, // the copy stays in the trash and the changed original beside it
};

// A move across devices: the copy is made exclusively, flushed and read back before the
// original goes, and the original goes only while its name still holds the file that was
// copied (a save from elsewhere may have replaced it meanwhile).
CrossDeviceMove copyThenRemove(const std::string& from, const struct stat& file, const std::string& to)
{
    std::string bytes;
    struct stat read = {};
    if (!S_ISREG(file.st_mode) || !ofReadFile(from, bytes, &read) ||
        ofFileStamp::of(file) != ofFileStamp::of(read) || bytes.size() != std::size_t(read.st_size) ||
        !ofCreateFileExclusively(to, bytes, read.st_mode & 0777)) {
        return CrossDeviceMove::Failed;
    }
    std::string copied;
    if (!ofReadFile(to, copied) || copied != bytes) {
        ::unlink(to.c_str());
        return CrossDeviceMove::Failed;
    }
    const auto now = statOf(from, false);
    if (!now || ofFileStamp::of(read) != ofFileStamp::of(*now)) {
        return CrossDeviceMove::OriginalChanged;
    }
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return CrossDeviceMove::Failed;
    }
    return CrossDeviceMove::Moved;
}

// The info file is made first and exclusively: it claims the name, so two deletions
// never take the same one. Names are the file's own bytes, whatever their encoding. The file
// at `path` is recorded as `recorded`, the name and place a restore gives it.
bool moveInto(const std::string& trash, const std::string& path, const std::string& recorded,
              const struct stat& file)
{
    const std::string name = fs::path(recorded).filename().string();
    const std::string info = trashInfo(recorded);
    for (int number = 1; number <= kMaxTrashNameTries; ++number) {
        const std::string candidate = trashName(name, number);
        const std::string infoPath = trash + "/info/" + candidate + kInfoSuffix;
        const std::string filePath = trash + "/files/" + candidate;
        if (!ofCreateFileExclusively(infoPath, info, S_IRUSR | S_IWUSR)) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        // A file left in "files" without its info still holds the name.
        if (statOf(filePath, false)) {
            ::unlink(infoPath.c_str());
            continue;
        }
        if (ofRenameNoReplace(path, filePath)) {
            return true;
        }
        if (errno == EXDEV) {
            const CrossDeviceMove move = copyThenRemove(path, file, filePath);
            if (move != CrossDeviceMove::Failed) {
                return move == CrossDeviceMove::Moved;
            }
        }
        const bool taken = errno == EEXIST;
        ::unlink(infoPath.c_str());
        if (!taken) {
            return false;
        }
    }
    return false;
}

struct Trash
{
    std::string path;
    bool isHome; // made on first use
};

// The trashes that may take the file, best first: none without a home, where no trash can
// be had at all; a file on another device goes to its volume's trash where that is safe, or
// across devices to the home trash.
std::vector<Trash> trashesFor(const fs::path& folder, dev_t device)
{
    const std::string home = homeTrashPath();
    if (home.empty()) {
        return {};
    }
    const std::optional<dev_t> homeDevice = deviceAt(home);
    if (!homeDevice || *homeDevice == device) {
        return {{home, true}};
    }
    std::vector<Trash> trashes;
    const std::string volume = volumeTrash(mountTop(folder, device));
    if (!volume.empty()) {
        trashes.push_back({volume, false});
    }
    trashes.push_back({home, true});
    return trashes;
}

enum class WithoutTrash
{
    Remove, // the user's delete
    Keep,   // the program's own clean-up: a file it cannot put anywhere stays
};

bool moveToTrash(const std::string& path, const std::string& recordedName, WithoutTrash withoutTrash)
{
    const auto file = statOf(path, false);
    if (!file) {
        return false;
    }
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // The folder without links, so the device walk finds the folder's real volume; the
    // file itself may be a link, which goes to the trash as it is.
    const fs::path folder = error ? fs::path() : fs::canonical(absolute.parent_path(), error);
    if (error) {
        return false;
    }
    const std::string original = (folder / absolute.filename()).string();
    const std::string recorded = (folder / recordedName).string();
    const std::vector<Trash> trashes = trashesFor(folder, file->st_dev);
    if (trashes.empty()) {
        // No trash for this file: it is removed for good, and nothing is written elsewhere.
        return withoutTrash == WithoutTrash::Remove && std::remove(path.c_str()) == 0;
    }
    // A trash that cannot take the file leaves it where it is.
    for (const Trash& trash : trashes) {
        if ((!trash.isHome || makeHomeTrash(trash.path)) && moveInto(trash.path, original, recorded, *file)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool move_to_trash(const std::string& path)
{
    return moveToTrash(path, fs::path(path).filename().string(), WithoutTrash::Remove);
}

bool move_leftover_to_trash(const std::string& leftover, const std::string& artwork)
{
    return moveToTrash(leftover, fs::path(artwork).filename().string(), WithoutTrash::Keep);
}
