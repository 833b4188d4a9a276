/*
 * Chooses a file name for an exported picture and writes the pixels as a PNG. export_picture lists
 * the folder's entries and hands them to make_unique_file_name to pick a free name before saving.
 */
#include "verandel/ui/PictureExport.h"

#include "common/qt/unique_name.h"
#include "kit/ofImage.h"
#include "kit/ofPixels.h"

#include <QDir>
#include <QFileInfo>

std::string export_base_name(const std::string& artworkPath, const std::string& timeText)
{
    // completeBaseName drops the folder and only the last extension, so "/art/a.b.png" gives
    // "a.b".
    const QString name = QFileInfo(QString::fromStdString(artworkPath)).completeBaseName();
    return name.isEmpty() ? timeText : name.toStdString();
}

std::string export_picture(const ofPixels& pixels, const std::string& folder, const std::string& baseName)
{
    const QDir dir(QString::fromStdString(folder));
    // These checks return an empty result before any file is touched.
    if (!pixels.isAllocated() || baseName.empty() || !dir.exists()) {
        return {};
    }
    QStringList paths;
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        paths.append(dir.filePath(entry));
    }
    const QString name =
        make_unique_file_name(QString::fromStdString(baseName), paths, QStringLiteral(" *_\\d+ *$"),
                              QStringLiteral("%1_%2"), 2, QStringLiteral(".png"));
    const std::string path = dir.filePath(name).toStdString();
    // If the chosen name exists, the result is empty and the file stays unchanged.
    if (QFileInfo::exists(QString::fromStdString(path)) || !ofSaveImage(pixels, path)) {
        return {};
    }
    return path;
}
