#include "verandel/artwork/GalleryFolder.h"

#include "common/qt/unique_name.h"
#include "kit/ofFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <sstream>

namespace {

// A copy number at the end of a base name: blanks, an underscore, digits, blanks.
const QString kCopyNumberPattern = QStringLiteral(" *_\\d+ *$");
const QString kCopyNameFormat = QStringLiteral("%1_%2");
constexpr int kFirstCopyNumber = 2;
// Claims of a new artwork's name that lose to another program before giving up.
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

} // namespace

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

std::vector<std::string> artwork_names(const std::string& folder)
{
    const QStringList names =
        QDir(QString::fromStdString(folder))
            .entryList({"*" + QString::fromStdString(kArtworkSuffix)}, QDir::Files, QDir::NoSort);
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
    QStringList listed;
    for (const std::string& name : names) {
        listed.append(QString::fromStdString(name));
    }
    return numbered_name(base, listed).toStdString();
}

std::string claim_new_artwork_path(const std::string& folder, const std::string& stamp)
{
    const QDir dir(QString::fromStdString(folder));
    std::string path;
    for (int attempt = 0; attempt < kMaxClaimTries; ++attempt) {
        // Every entry counts, folders and other files too: a name in use is never adopted.
        const QStringList entries = dir.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        path = folder + "/" + numbered_name(QString::fromStdString(stamp), entries).toStdString();
        // Another copy of the program may take the name between the listing and the claim.
        if (ofCreateFileExclusively(path, std::string()) || errno != EEXIST) {
            break;
        }
    }
    return path;
}

std::string copy_artwork_file(const std::string& path, const std::string& folder)
{
    const std::string target = folder + "/" + copy_artwork_name(path, artwork_names(folder));
    return ofFile::copyFromTo(path, target, false, false) ? target : std::string();
}
