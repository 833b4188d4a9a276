// The shared settings file: missing and broken files, folder creation, other writers' keys.
#include "scoped_user_home.h"

#include "common/qt/folders.h"
#include "verandel/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::string readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

void writeAll(const QString& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), qint64(bytes.size()));
}

class SettingsFileTest : public ::testing::Test
{
protected:
    ScopedUserHome mHome;
    QString mPath = QString::fromStdString(SettingsFile::defaultPath());
};

TEST_F(SettingsFileTest, LivesInTheDataFolder)
{
    EXPECT_EQ(mPath.toStdString(), (get_data_path() + "/Data/settings.xml").toStdString());
    EXPECT_TRUE(mPath.startsWith(mHome.path())) << mPath.toStdString();
}

TEST_F(SettingsFileTest, MissingFileReadsDefaultsAndSaveCreatesItsFolder)
{
    SettingsFile settings;
    settings.load();
    EXPECT_FALSE(settings.exists());
    EXPECT_EQ(settings.document().getValue("window:width", 1300), 1300);

    settings.document().setValue("window:width", 1400);
    ASSERT_TRUE(settings.save());
    EXPECT_TRUE(QFileInfo(mPath).isFile());

    SettingsFile reread;
    reread.load();
    EXPECT_EQ(reread.document().getValue("window:width", 0), 1400);
}

TEST_F(SettingsFileTest, SaveKeepsTheKeysOfOtherWriters)
{
    SettingsFile first;
    first.load();
    first.document().setValue("gallery_path", "/home/u/Art");
    ASSERT_TRUE(first.save());

    SettingsFile second;
    second.load();
    second.document().setValue("window:x", 40);
    ASSERT_TRUE(second.save());

    SettingsFile reread;
    reread.load();
    EXPECT_EQ(reread.document().getValue("gallery_path", ""), "/home/u/Art");
    EXPECT_EQ(reread.document().getValue("window:x", 0), 40);
}

TEST_F(SettingsFileTest, BrokenFilesAreMovedAsideNeverReplaced)
{
    const std::string broken = "<window><width>1400</wid";
    writeAll(mPath, broken);

    SettingsFile settings;
    settings.load();
    EXPECT_FALSE(settings.exists()) << "a broken file must count as missing";
    EXPECT_EQ(settings.brokenCopyPath(), (mPath + ".broken").toStdString());
    EXPECT_EQ(readAll(mPath + ".broken"), broken);
    EXPECT_EQ(settings.document().getValue("window:width", 1300), 1300);

    // A second broken file keeps the first copy.
    writeAll(mPath, "not xml at all <");
    SettingsFile again;
    again.load();
    EXPECT_EQ(again.brokenCopyPath(), (mPath + ".broken-2").toStdString());
    EXPECT_EQ(readAll(mPath + ".broken"), broken);
}

TEST_F(SettingsFileTest, FileBrokenAfterLoadIsMovedAsideBeforeSaving)
{
    SettingsFile settings;
    settings.load();
    writeAll(mPath, "<gallery_path>/x</gall");
    settings.document().setValue("window:width", 900);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readAll(mPath + ".broken"), "<gallery_path>/x</gall");
    SettingsFile reread;
    reread.load();
    EXPECT_EQ(reread.document().getValue("window:width", 0), 900);
}

} // namespace
