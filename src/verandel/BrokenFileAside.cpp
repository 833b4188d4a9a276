#include "verandel/BrokenFileAside.h"

#include "kit/ofLog.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// Earlier broken copies are kept too.
QString free_broken_name(const QString& path)
{
    const QString base = path + ".broken";
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = base + "-" + QString::number(n);
    }
    return candidate;
}

} // namespace

std::string keep_broken_file_aside(const std::string& path, const std::string& what)
{
    const QString original = QString::fromStdString(path);
    const QString aside = free_broken_name(original);
    // Never replaces a file: one that took the name meanwhile makes the rename fail.
    if (!QFile::rename(original, aside)) {
        ofLogError() << what << " " << path << " could not be renamed";
        return {};
    }
    ofLogWarning() << what << " kept as " << aside.toStdString();
    return aside.toStdString();
}
