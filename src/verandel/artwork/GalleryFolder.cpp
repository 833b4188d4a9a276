#include "verandel/artwork/GalleryFolder.h"

#include "common/qt/unique_name.h"
#include "kit/ofFileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sstream>

namespace {

// A copy number at the end of a base name: blanks, an underscore, digits, blanks.
const QString kCopyNumberPattern = QStringLiteral(" *_\\d+ *$");
const QString kCopyNameFormat = QStringLiteral("%1_%2");
constexpr int kFirstCopyNumber = 2;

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
    const QRegularExpressionMatch match = QRegularExpression(kCopyNumberPattern).match(base);
    if (match.hasMatch()) {
        base.remove(match.capturedStart(), match.capturedEnd());
    }
    QStringList listed;
    for (const std::string& name : names) {
        listed.append(QString::fromStdString(name));
    }
    return numbered_name(base, listed).toStdString();
}

std::string new_artwork_path(const std::string& folder, const std::string& stamp)
{
    // Every entry counts, folders and other files too: a name in use is never adopted.
    const QStringList entries =
        QDir(QString::fromStdString(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    return folder + "/" + numbered_name(QString::fromStdString(stamp), entries).toStdString();
}

std::string copy_artwork_file(const std::string& path, const std::string& folder)
{
    const std::string target = folder + "/" + copy_artwork_name(path, artwork_names(folder));
    return ofFile::copyFromTo(path, target, false, false) ? target : std::string();
}
