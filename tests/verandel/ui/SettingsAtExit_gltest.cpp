// The window keys the program writes at exit, and the settings file they may go into.
#include "app_fixture.h"
#include "verandel/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace {

using SettingsAtExit = uitest::AppTest;

QString settingsPath()
{
    return QString::fromStdString(SettingsFile::defaultPath());
}

void writeSettings(const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the choice of the projects folder makes the settings file: window keys alone in a
// new one would make the next start skip the dialog and use the default folder.
TEST_F(SettingsAtExit, WindowKeysGoOnlyIntoASettingsFileThatHoldsTheChoice)
{
    mDriver->restart();
    EXPECT_FALSE(QFile::exists(settingsPath())) << "no folder was chosen";

    writeSettings("<gallery_path>/home/u/Mine</gallery_path>\n");
    mDriver->restart();
    SettingsFile kept;
    kept.load();
    EXPECT_EQ(kept.document().getValue("gallery_path", ""), "/home/u/Mine");
    EXPECT_EQ(kept.document().getValue("window:width", 0), ofGetWindowWidth());

    // A file that must be refused is kept aside; the next start asks again.
    const QByteArray refused = "<!DOCTYPE w [<!ENTITY e 'x'>]>\n<gallery_path>/home/u/Mine</gallery_path>\n";
    writeSettings(refused);
    mDriver->restart();
    EXPECT_FALSE(QFile::exists(settingsPath())) << readAll(settingsPath()).toStdString();
    EXPECT_EQ(readAll(settingsPath() + ".broken"), refused);
}

} // namespace
