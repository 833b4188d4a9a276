// The desktop trash as the freedesktop.org trash convention lays it out: the home trash
// "$XDG_DATA_HOME/Trash", or "$topdir/.Trash-$uid" for a file on another device, each
// holding "files/" and "info/<name>.trashinfo".
#include "verandel/artwork/GalleryFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Gives up on finding a free name in the trash after this many.
constexpr int kMaxTrashNameTries = 1000;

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

// A volume's trash is shared ground: it must be a real folder of ours, not a link.
bool isOwnFolder(const std::string& path)
{
    const auto st = statOf(path, false);
    return st && S_ISDIR(st->st_mode) && st->st_uid == ::getuid();
}

bool isFolder(const std::string& path)
{
    const auto st = statOf(path);
    return st && S_ISDIR(st->st_mode);
}

// "files" and "info" below a trash folder that exists.
bool makeTrashParts(const std::string& trash)
{
    for (const char* part : {"/files", "/info"}) {
        if (!makeFolder(trash + part) || !isFolder(trash + part)) {
            return false;
        }
    }
    return true;
}

std::string homeTrash(const std::string& trash)
{
    std::error_code error;
    fs::create_directories(fs::path(trash).parent_path(), error);
    return makeFolder(trash) && isFolder(trash) && makeTrashParts(trash) ? trash : std::string();
}

std::string volumeTrash(const std::string& topdir)
{
    const std::string trash = (topdir == "/" ? "" : topdir) + "/.Trash-" + std::to_string(::getuid());
    return makeFolder(trash) && isOwnFolder(trash) && makeTrashParts(trash) ? trash : std::string();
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

// "tree.vrd", then "tree.2.vrd", "tree.3.vrd", ...
std::string trashName(const std::string& name, int number)
{
    if (number == 1) {
        return name;
    }
    const std::size_t dot = name.rfind('.');
    const std::size_t split = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, split) + "." + std::to_string(number) + name.substr(split);
}

// The info file is made first and exclusively: it claims the name, so two deletions
// never take the same one.
bool moveInto(const std::string& trash, const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    const std::string info = trashInfo(path);
    for (int number = 1; number <= kMaxTrashNameTries; ++number) {
        const std::string candidate = trashName(name, number);
        const std::string infoPath = trash + "/info/" + candidate + ".trashinfo";
        const std::string filePath = trash + "/files/" + candidate;
        QFile infoFile(QString::fromStdString(infoPath));
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (statOf(infoPath, false)) {
                continue;
            }
            return false;
        }
        const QByteArray bytes = QByteArray::fromStdString(info);
        const bool written = infoFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                             infoFile.write(bytes) == bytes.size() && infoFile.flush();
        infoFile.close();
        if (!written || infoFile.error() != QFileDevice::NoError) {
            ::unlink(infoPath.c_str());
            return false;
        }
        // A file left in "files" without its info still holds the name.
        if (statOf(filePath, false)) {
            ::unlink(infoPath.c_str());
            continue;
        }
        if (std::rename(path.c_str(), filePath.c_str()) == 0) {
            return true;
        }
        ::unlink(infoPath.c_str());
        return false;
    }
    return false;
}

} // namespace

bool move_to_trash(const std::string& path)
{
    const auto file = statOf(path, false);
    if (!file) {
        return false;
    }
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // The folder without links, so the device walk finds the folder's real volume; the
    // file itself may be a link, which goes to the trash as it is.
    const fs::path folder = fs::canonical(absolute.parent_path(), error);
    if (!error) {
        const std::string original = (folder / absolute.filename()).string();
        const std::string home = homeTrashPath();
        const std::optional<dev_t> homeDevice = deviceAt(home);
        std::string trash;
        if (homeDevice && *homeDevice == file->st_dev) {
            trash = homeTrash(home);
        } else if (homeDevice) {
            trash = volumeTrash(mountTop(folder, file->st_dev));
        }
        if (!trash.empty() && moveInto(trash, original)) {
            return true;
        }
    }
    // No trash for this file: it is removed for good, and nothing is written elsewhere.
    return std::remove(path.c_str()) == 0;
}
