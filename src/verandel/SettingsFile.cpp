#include "verandel/SettingsFile.h"

#include "common/qt/folders.h"
#include "kit/ofLog.h"
#include "verandel/BrokenFileAside.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <utility>

namespace {

constexpr const char* kUnreadable = "unreadable settings file";

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

} // namespace

std::string SettingsFile::defaultPath()
{
    return (get_data_path() + "/Data/settings.xml").toStdString();
}

SettingsFile::SettingsFile(std::string path) : mPath(std::move(path)) {}

bool SettingsFile::exists() const
{
    std::error_code error;
    return std::filesystem::is_regular_file(mPath, error);
}

void SettingsFile::load()
{
    // What is not a regular file (a pipe, a folder) counts as missing and stays as it is.
    if (!mDocument.loadFile(mPath) && exists()) {
        keepAside(kUnreadable);
    }
}

bool SettingsFile::keepAside(const std::string& what)
{
    mBrokenCopyPath = keep_broken_file_aside(mPath, what);
    return !mBrokenCopyPath.empty();
}

bool SettingsFile::save()
{
    const QString folder = QFileInfo(toQString(mPath)).absolutePath();
    if (!QDir().mkpath(folder)) {
        ofLogError("SettingsFile") << "cannot create " << folder.toStdString();
        return false;
    }
    // A file that turned unreadable since load() is kept aside as well; one that cannot
    // be moved aside is never overwritten.
    if (exists() && !ofxXmlSettings().loadFile(mPath)) {
        keepAside(kUnreadable);
        if (exists()) {
            return false;
        }
    }
    return mDocument.saveFile(mPath);
}
