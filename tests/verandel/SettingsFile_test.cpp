// The shared settings file: missing and broken files, folder creation, other writers' keys,
// values that read back as written.
#include "scoped_user_home.h"
#include "support/pipe_watchdog.h"

#include "common/qt/folders.h"
#include "kit/ofXml.h"
#include "verandel/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exercises SettingsFile inside a ScopedUserHome, so every test starts from an empty home and
// never touches the real settings. Each test follows the same path: it places bytes or special
// files at the default path, constructs a SettingsFile, calls load, changes document and calls
// save, then reads the result back through a second SettingsFile or as raw bytes. load must come
// before document is read, and exists and brokenCopyPath report what the last load found. readAll
// and writeAll work on the disk directly, so the assertions see the bytes and not the parser's
// view of them.
std::string readAll(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT, since ASSERT macros only work in functions returning void; a failed
    // open is reported and the comparison that follows then fails too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

void writeAll(const QString& path, const std::string& bytes)
{
    // The parent folder is made first, so a test can place a file before any SettingsFile has
    // created the Data folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // In a helper ASSERT returns only from writeAll, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), qint64(bytes.size()));
}

class SettingsFileTest : public ::testing::Test
{
protected:
    ScopedUserHome mHome;
    // mHome is declared before this member, so defaultPath is taken after the temporary home is in
    // place and points into it.
    QString mPath = QString::fromStdString(SettingsFile::defaultPath());
};

TEST_F(SettingsFileTest, LivesInTheDataFolder)
{
    EXPECT_EQ(mPath.toStdString(), (get_data_path() + "/Data/settings.xml").toStdString());
    // Guards that the path really lies in the temporary home, which all the other tests rely on.
    EXPECT_TRUE(mPath.startsWith(mHome.path())) << mPath.toStdString();
}

TEST_F(SettingsFileTest, MissingFileReadsDefaultsAndSaveCreatesItsFolder)
{
    SettingsFile settings;
    settings.load();
    EXPECT_FALSE(settings.exists());
    // With no file, getValue hands back the default passed to it.
    EXPECT_EQ(settings.document().getValue("window:width", 1300), 1300);

    settings.document().setValue("window:width", 1400);
    // The scoped home has no Data folder yet, so save has to create it before writing.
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

    // second loads after first has saved, and its own save must not drop gallery_path, which it
    // never set.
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
    // Truncated XML, cut off inside a closing tag.
    const std::string broken = "<window><width>1400</wid";
    writeAll(mPath, broken);

    SettingsFile settings;
    settings.load();
    EXPECT_FALSE(settings.exists()) << "a broken file must count as missing";
    EXPECT_EQ(settings.brokenCopyPath(), (mPath + ".broken").toStdString());
    // The moved copy must keep the broken bytes exactly.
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
    // The file breaks between load and save; save must move the broken bytes aside before writing
    // its own.
    writeAll(mPath, "<gallery_path>/x</gall");
    settings.document().setValue("window:width", 900);
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readAll(mPath + ".broken"), "<gallery_path>/x</gall");
    SettingsFile reread;
    reread.load();
    EXPECT_EQ(reread.document().getValue("window:width", 0), 900);
}

// A pipe, a folder or a device where the file belongs counts as no file: it is neither read (a
// pipe would block the start for good), nor moved aside, nor written over.
TEST_F(SettingsFileTest, WhatIsNoRegularFileCountsAsMissingAndStaysAsItIs)
{
    const std::string path = mPath.toStdString();
    // Each case names the thing, creates it at the settings path, and gives the type the path must
    // still have afterwards.
    const struct
    {
        const char* what;
        std::function<void()> make;
        std::filesystem::file_type type;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); },
         std::filesystem::file_type::fifo},
        {"a folder", [&] { std::filesystem::create_directory(path); }, std::filesystem::file_type::directory},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         std::filesystem::file_type::symlink},
    };
    for (const auto& c : cases) {
        // Clears the previous case's pipe, folder or link; remove_all also handles the folder.
        std::filesystem::remove_all(path);
        QDir().mkpath(QFileInfo(mPath).absolutePath());
        c.make();
        // finish() reports true when the load had to wait for a writer on the pipe; ASSERT then
        // ends the test, since the remaining cases would start from a blocked state.
        PipeWatchdog watchdog(path);
        SettingsFile settings;
        settings.load();
        settings.document().setValue("window:width", 900);
        EXPECT_FALSE(settings.save()) << c.what;
        ASSERT_FALSE(watchdog.finish()) << c.what << ": reading the settings waited for a writer to the pipe";
        EXPECT_FALSE(settings.exists()) << c.what;
        EXPECT_EQ(settings.brokenCopyPath(), "") << c.what;
        // symlink_status does not follow links, so the link case checks the link itself is still
        // there, not /dev/zero.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), c.type) << c.what;
        EXPECT_FALSE(QFileInfo::exists(mPath + ".broken")) << c.what;
    }
}

// A link to a settings file is the file.
TEST_F(SettingsFileTest, ALinkToAFileReadsAsTheFile)
{
    const QString target = mHome.path() + "/elsewhere/settings.xml";
    writeAll(target, "<window><width>1400</width></window>");
    QDir().mkpath(QFileInfo(mPath).absolutePath());
    ASSERT_TRUE(QFile::link(target, mPath));
    SettingsFile settings;
    settings.load();
    EXPECT_TRUE(settings.exists());
    EXPECT_EQ(settings.document().getValue("window:width", 0), 1400);
}

// Projects folders with every kind of name: the characters XML 1.0 lacks, the ones it writes
// as references, names beyond the Basic Multilingual Plane and bytes that are not UTF-8. The
// file stays well-formed XML 1.0.
TEST_F(SettingsFileTest, EveryFolderNameReadsBackAsWrittenInWellFormedXml)
{
    std::vector<std::pair<std::string, std::string>> names;
    // Encodes one code point as UTF-8 by way of QString.
    const auto utf8 = [](char32_t c) { return QString::fromUcs4(&c, 1).toStdString(); };
    for (char32_t c = 0x01; c <= 0x1F; ++c) {
        // Tab, line feed and carriage return are allowed in XML 1.0 and get their own cases below,
        // leaving 28 of the 31 C0 controls here.
        if (c != 0x09 && c != 0x0A && c != 0x0D) {
            // Labels such as "U+0001": four hex digits padded with '0'.
            names.emplace_back(QString("U+%1").arg(uint(c), 4, 16, QChar('0')).toStdString(),
                               "/home/u/a" + utf8(c) + "b");
        }
    }
    names.emplace_back("U+FFFE", "/home/u/a" + utf8(0xFFFE) + "b");
    names.emplace_back("U+FFFF", "/home/u/a" + utf8(0xFFFF) + "b");
    names.emplace_back("tab", "/home/u/a\tb");
    names.emplace_back("line feed", "/home/u/a\nb");
    names.emplace_back("carriage return", "/home/u/a\rb");
    names.emplace_back("CR LF at the end", "/home/u/ab\r\n");
    names.emplace_back("CJK", "/home/u/\xE7\xB5\xB5\xE7\x94\xBB");
    names.emplace_back("emoji", "/home/u/\xF0\x9F\x8E\xA8 art");
    names.emplace_back("CDATA end", "/home/u/a]]>b");
    names.emplace_back("not UTF-8", "/home/u/caf\xE9");
    names.emplace_back("a control character and a percent sign", "/home/u/100%25\x01");
    names.emplace_back("blanks only", " \t ");
    // 28 control characters plus the 12 named cases.
    ASSERT_EQ(names.size(), 40u);

    for (const auto& [what, name] : names) {
        // Each name starts from a missing file, so nothing from the previous name can carry over.
        QFile::remove(mPath);
        SettingsFile settings;
        settings.load();
        settings.document().setValue("gallery_path", name);
        settings.document().setValue("window:width", 1400);
        ASSERT_TRUE(settings.save()) << what;

        SettingsFile reread;
        reread.load();
        EXPECT_EQ(reread.document().getValue("gallery_path", "default"), name) << what;
        EXPECT_EQ(reread.document().getValue("window:width", 0), 1400) << what;
        EXPECT_TRUE(reread.brokenCopyPath().empty()) << what;
        EXPECT_FALSE(QFile::exists(mPath + ".broken")) << what;
        const std::string text = readAll(mPath);
        // The saved file has several top-level elements, so it is wrapped in one root before
        // checking; std::nullopt means the checker raised no refusal.
        EXPECT_EQ(ofXmlRefusal("<settings>" + text + "</settings>", 8, ofXmlParser::Poco), std::nullopt)
            << what << ": " << text;
    }

    // Ordinary names are stored as they always were, also after one that needed more.
    SettingsFile settings;
    // This load reads the last loop save, so the window width of 1400 is still in the expected
    // bytes.
    settings.load();
    settings.document().setValue("gallery_path", "/home/u/My  Pictures/50% & <co> \xC3\xA9");
    ASSERT_TRUE(settings.save());
    // Only &, < and > become entities; the double space and the UTF-8 é stay as they are, and
    // nested keys are indented by four spaces.
    EXPECT_EQ(readAll(mPath),
              "<gallery_path>/home/u/My  Pictures/50% &amp; &lt;co&gt; \xC3\xA9</gallery_path>\n<window>\n"
              "    <width>1400</width>\n</window>\n");
}

} // namespace
