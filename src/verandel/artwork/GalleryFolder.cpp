#include "verandel/artwork/GalleryFolder.h"

#include "common/qt/folder_copy.h"
#include "common/qt/unique_name.h"
#include "kit/ofFileUtils.h"
#include "kit/ofLog.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <sstream>
#include <utility>

namespace {

// A copy number at the end of a base name: blanks, an underscore, digits, blanks.
const QString kCopyNumberPattern = QStringLiteral(" *_\\d+ *$");
const QString kCopyNameFormat = QStringLiteral("%1_%2");
constexpr int kFirstCopyNumber = 2;
// Names tried for a new artwork or a copy, each found taken, before giving up.
constexpr int kMaxClaimTries = 100;

struct GalleryKey
{
    std::string stem;   // the name without its copy number
    std::string number; // the copy number's digits without leading zeros; "1" for none
};

GalleryKey gallery_key(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    const QFileInfo info(text);
    const QString base = info.completeBaseName();
    // Compiled once: the gallery's sort asks for keys many times.
    static const QRegularExpression copyNumber(kCopyNumberPattern);
    const QRegularExpressionMatch match = copyNumber.match(base);
    if (!match.hasMatch()) {
        return {name, "1"};
    }
    const QString suffix = text.mid(base.size());
    const QString digits = match.captured(0).remove(QLatin1Char(' ')).mid(1);
    std::string number = digits.toStdString();
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    return {(base.left(match.capturedStart()) + suffix).toStdString(), number};
}

QString numbered_name(const QString& base, const QStringList& names)
{
    return make_unique_file_name(base, names, kCopyNumberPattern, kCopyNameFormat, kFirstCopyNumber,
                                 QString::fromStdString(kArtworkSuffix));
}

QStringList to_qt(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names) {
        list.append(QString::fromStdString(name));
    }
    return list;
}

// A whole artwork as the gallery and the painting view read it: the archive opens and its
// description, thumbnail and canvas all decode.
bool is_whole_artwork(const ArtworkSerializer& serializer, const std::string& path)
{
    return ArtworkFile(serializer, path, ARTWORK_LOAD_THUMBNAIL | ARTWORK_LOAD_CANVAS).loaded;
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A whole leftover takes its artwork's place where no file of the artwork's own is there;
// false where one is. The empty file that claimed a new artwork is swapped out in one step, so
// that a save landing meanwhile is not replaced but only changes names with the leftover.
bool restore_in_place(const ofAbandonedReplacement& leftover)
{
    struct stat target = {};
    if (::lstat(leftover.target.c_str(), &target) != 0) {
        return errno == ENOENT && ofRenameNoReplace(leftover.path, leftover.target);
    }
    struct stat own = {};
    if (::lstat(leftover.path.c_str(), &own) != 0) {
        return false;
    }
    // A copy that was linked into place and cut off before its temporary name went.
    if (same_file(own, target)) {
        return ::unlink(leftover.path.c_str()) == 0;
    }
    if (!S_ISREG(target.st_mode) || target.st_size != 0 ||
        ::renameat2(AT_FDCWD, leftover.path.c_str(), AT_FDCWD, leftover.target.c_str(), RENAME_EXCHANGE) !=
            0) {
        return false;
    }
    struct stat swapped = {};
    if (::lstat(leftover.path.c_str(), &swapped) == 0 && S_ISREG(swapped.st_mode) && swapped.st_size == 0) {
        ::unlink(leftover.path.c_str());
    } else {
        move_leftover_to_trash(leftover.path, leftover.target);
    }
    return true;
}

// The name claim_new_artwork_path gives a new artwork: its time stamp, perhaps a number.
bool is_claimed_name(const std::string& name)
{
    static const QRegularExpression claimed(QStringLiteral("^\\d{8}-\\d{6}(_\\d+)?\\.vrd$"));
    return claimed.match(QString::fromStdString(name)).hasMatch();
}

// An empty regular file of this user that no hold keeps, still under its name.
bool is_unheld_empty_file(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat opened = {};
    struct stat named = {};
    const bool unheld = ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size == 0 &&
                        opened.st_uid == ::geteuid() && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                        ::lstat(path.c_str(), &named) == 0 && same_file(opened, named) && named.st_size == 0;
    ::close(descriptor);
    return unheld;
}

} // namespace

ArtworkFileHold::ArtworkFileHold(const std::string& path)
    : mDescriptor(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
{
    if (mDescriptor >= 0) {
        ::flock(mDescriptor, LOCK_SH);
    }
}

ArtworkFileHold::~ArtworkFileHold()
{
    if (mDescriptor >= 0) {
        ::close(mDescriptor);
    }
}

ArtworkFileHold::ArtworkFileHold(ArtworkFileHold&& other) noexcept
    : mDescriptor(std::exchange(other.mDescriptor, -1))
{}

ArtworkFileHold& ArtworkFileHold::operator=(ArtworkFileHold&& other) noexcept
{
    if (this != &other) {
        if (mDescriptor >= 0) {
            ::close(mDescriptor);
        }
        mDescriptor = std::exchange(other.mDescriptor, -1);
    }
    return *this;
}

void settle_empty_claims(const std::string& folder)
{
    for (const std::string& name : entry_names(folder)) {
        const std::string path = folder + "/" + name;
        if (is_claimed_name(name) && is_unheld_empty_file(path) && ::unlink(path.c_str()) == 0) {
            ofLogNotice("GalleryFolder")
                << "removed " << path << ", the empty file of a start cut off before its first save";
        }
    }
}

std::string size_caption(int width, int height)
{
    std::ostringstream text;
    text << width << " x " << height << " px";
    return text.str();
}

bool gallery_name_less(const std::string& a, const std::string& b)
{
    const GalleryKey keyA = gallery_key(a);
    const GalleryKey keyB = gallery_key(b);
    if (keyA.stem != keyB.stem) {
        return keyA.stem < keyB.stem;
    }
    // Numbers of any length, by value: the longer one is larger.
    if (keyA.number.size() != keyB.number.size()) {
        return keyA.number.size() < keyB.number.size();
    }
    if (keyA.number != keyB.number) {
        return keyA.number < keyB.number;
    }
    return a < b;
}

std::vector<std::string> entry_names(const std::string& folder)
{
    const QStringList names =
        QDir(QString::fromStdString(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<std::string> result;
    for (const QString& name : names) {
        result.push_back(name.toStdString());
    }
    return result;
}

std::string copy_artwork_name(const std::string& path, const std::vector<std::string>& names)
{
    QString base = QFileInfo(QString::fromStdString(path)).completeBaseName();
    // Compiled once: the gallery's sort asks for keys many times.
    static const QRegularExpression copyNumber(kCopyNumberPattern);
    const QRegularExpressionMatch match = copyNumber.match(base);
    if (match.hasMatch()) {
        base.remove(match.capturedStart(), match.capturedEnd());
    }
    return numbered_name(base, to_qt(names)).toStdString();
}

std::string claim_new_artwork_path(const std::string& folder, const std::string& stamp, ofFileStamp* claimed)
{
    // The listing spares tries; the exclusive creation decides, so a name taken since the
    // listing, or missing from one that failed, is never adopted.
    QStringList taken = to_qt(entry_names(folder));
    for (int attempt = 0; attempt < kMaxClaimTries; ++attempt) {
        const QString name = numbered_name(QString::fromStdString(stamp), taken);
        const std::string path = folder + "/" + name.toStdString();
        if (ofCreateFileExclusively(path, std::string(), 0666, claimed)) {
            return path;
        }
        if (errno != EEXIST) {
            break;
        }
        taken.append(name);
    }
    ofLogError("GalleryFolder") << "cannot claim a new artwork's file in " << folder << ": "
                                << std::strerror(errno);
    return {};
}

std::string copy_artwork_file(const std::string& path, const std::string& folder)
{
    std::string bytes;
    if (!ofReadFile(path, bytes)) {
        return {};
    }
    ofStagedFile copy(folder + "/" + copy_artwork_name(path, entry_names(folder)), bytes);
    return place_as_copy(copy, path, folder);
}

std::string place_as_copy(ofStagedFile& copy, const std::string& path, const std::string& folder)
{
    std::vector<std::string> taken = entry_names(folder);
    for (int attempt = 0; copy.isWritten() && attempt < kMaxClaimTries; ++attempt) {
        const std::string name = copy_artwork_name(path, taken);
        if (copy.placeAsNew(folder + "/" + name)) {
            return folder + "/" + name;
        }
        if (errno != EEXIST) {
            break;
        }
        taken.push_back(name);
    }
    return {};
}

void settle_abandoned_saves(const std::string& folder)
{
    const ArtworkSerializer serializer;
    ofForEachAbandonedReplacement(folder, [&serializer](const ofAbandonedReplacement& leftover) {
        if (!is_whole_artwork(serializer, leftover.path)) {
            if (leftover.expired) {
                ::unlink(leftover.path.c_str());
            }
        } else if (!restore_in_place(leftover)) {
            move_leftover_to_trash(leftover.path, leftover.target);
        }
    });
}

std::vector<std::string> list_gallery(const std::string& folder, const std::string& examples)
{
    ofDirectory listing(folder);
    listing.listDir();
    if (!listing.listingFailed()) {
        settle_abandoned_saves(listing.path());
        settle_empty_claims(listing.path());
        listing.listDir();
    }
    if (!listing.listingFailed() && listing.size() == 0) {
        cpDir(QString::fromStdString(examples), QString::fromStdString(listing.path()), false);
        listing.listDir();
    }
    if (listing.listingFailed()) {
        ofLogError("GalleryFolder") << "the gallery " << listing.path()
                                    << " cannot be listed; nothing is written there";
        return {};
    }
    // New artworks are named by their time and copies numbered after their original, so
    // the last in gallery order is the newest and comes first.
    std::vector<std::size_t> order(listing.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&listing](std::size_t a, std::size_t b) {
        return gallery_name_less(listing.getName(b), listing.getName(a));
    });
    std::vector<std::string> paths;
    for (const std::size_t i : order) {
        paths.push_back(listing.getPath(i));
    }
    return paths;
}
