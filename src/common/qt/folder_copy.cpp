#include "common/qt/folder_copy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The absolute path with every link resolved, also for a path whose last parts do
// not exist yet: the deepest existing ancestor is resolved and the rest appended.
QString resolved_path(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

bool is_same_or_inside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + '/');
}

bool copy_entries(const QString& source, const QString& target, bool overwrite)
{
    if (!QDir(QFileInfo(target).absoluteFilePath()).mkpath(QStringLiteral(".")))
        return false;

    bool result = true;
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString from = source + '/' + entry.fileName();
        const QString to = target + '/' + entry.fileName();
        // A link to a folder may lead back up the tree; copying through it would never end.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!copy_entries(from, to, overwrite))
                result = false;
        } else if (!entry.isFile()) {
            qDebug() << "Unhandled item" << entry.filePath() << "in cpDir";
        } else {
            if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
                if (!overwrite)
                    continue;
                QFile::remove(to);
            }
            if (!QFile::copy(from, to))
                result = false;
        }
    }
    return result;
}

} // namespace

bool cpDir(const QString& source, const QString& target, bool overwrite)
{
    if (!QFileInfo(source).isDir())
        return false;
    // Copying a folder into itself would copy what it has just copied, and with
    // overwrite on a folder copied onto itself would delete every file first.
    // Into a folder that holds it, the source's sub-folders land on the source.
    const QString from = resolved_path(source);
    const QString to = resolved_path(target);
    if (is_same_or_inside(to, from) || is_same_or_inside(from, to))
        return false;
    return copy_entries(source, target, overwrite);
}
