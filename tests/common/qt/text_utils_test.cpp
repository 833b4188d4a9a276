/*
 * Checks the text helpers: shortening a path to fit a widget, event type names, XML entity
 * encoding and decoding, reading and writing text files, and file hashes.
 */
#include "common/qt/text_utils.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextUtils, ElidePathTakesPartsOutOfTheMiddle)
{
    const QString path = "/home/user/pictures/2024/holiday/photo.png";
    QLabel label;
    const QFontMetrics metrics(label.font());
    // Each stage is what the path shrinks to when the one before does not fit.
    const QString stages[] = {
        path, "/home/user/.../2024/holiday/photo.png", "/home/.../holiday/photo.png", "/.../photo.png", "...",
    };
    for (const QString& stage : stages) {
        // The label is set exactly as wide as the stage, so that stage fits and the longer one
        // before it does not. elide_path must then give back exactly that stage.
        label.setFixedWidth(metrics.horizontalAdvance(stage));
        EXPECT_EQ(elide_path(&label, path).toStdString(), stage.toStdString())
            << "widget width " << label.width();
    }
}

TEST(TextUtils, ElidePathKeepsWhatCannotBeShortened)
{
    QLabel label;
    // At 4 pixels nothing fits, so the result shows what elide_path refuses to shorten.
    label.setFixedWidth(4);
    // Fewer than three parts: returned whole, however wide.
    EXPECT_EQ(elide_path(&label, "averyveryverylongfilename.png"), "averyveryverylongfilename.png");
    // Two parts are still fewer than three, so this path also comes back whole.
    EXPECT_EQ(elide_path(&label, "folder/averyverylongfilename.png"), "folder/averyverylongfilename.png");
    // Paths made only of "..." and empty parts end as a lone "...".
    const char* degenerate[] = {"...//...", ".../.../...", "//...//", "...///...///..."};
    // Each of these paths, however its "..." and empty parts are arranged, reduces to a single
    // "...".
    for (const char* path : degenerate)
        EXPECT_EQ(elide_path(&label, path).toStdString(), "...") << "path '" << path << "'";
}

TEST(TextUtils, EventTypeNames)
{
    struct Case
    {
        int type;
        const char* name;
    };
    // Known types map to their "QEvent::" names. A type outside the table, such as 1000 or -3,
    // gets an empty name.
    const Case cases[] = {
        {0, "QEvent::None"},
        {2, "QEvent::MouseButtonPress"},
        {116, "QEvent::FileOpen"},
        {70, "QEvent::ChildInserted"},
        {86, "QEvent::AccessibilityPrepare"},
        {119, "QEvent::AccessibilityHelp"},
        {130, "QEvent::AccessibilityDescription"},
        {150, "QEvent::EnterEditFocus"},
        {153, "QEvent::MenubarUpdated"},
        {QEvent::WinIdChange, "QEvent::WinIdChange"},
        {1000, ""},
        {-3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(event_type_name(c.type), c.name) << "type " << c.type;

    // An unknown type is remembered: the same stored name comes back.
    EXPECT_EQ(&event_type_name(1001), &event_type_name(1001));
}

TEST(TextUtils, EventTypeTableNamesExactly138Types)
{
    int named = 0;
    // Counts every type from 0 up to and including QEvent::User that has a non-empty name.
    for (int type = 0; type <= QEvent::User; ++type) {
        if (!event_type_name(type).empty())
            ++named;
    }
    EXPECT_EQ(named, 138);
}

TEST(TextUtils, XmlEntities)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    // Each case is checked both ways: encoding the text gives the encoded form, and decoding that
    // gives the text back. "&lt;" in the input becomes "&amp;lt;", so it survives the round trip.
    const Case cases[] = {
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"&lt;", "&amp;lt;"},
        {"it's <b> & </b>", "it&apos;s &lt;b&gt; &amp; &lt;/b&gt;"},
        {"", ""},
        {"plain", "plain"},
        {"&&", "&amp;&amp;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xml_encode_entities(c.text).toStdString(), c.encoded) << "text '" << c.text << "'";
        EXPECT_EQ(xml_decode_entities(c.encoded).toStdString(), c.text) << "encoded '" << c.encoded << "'";
    }
    // "&amp;" is decoded last, so an encoded entity stays an entity.
    EXPECT_EQ(xml_decode_entities("&amp;quot;"), "&quot;");
    // Decoding matches entities only in their lower-case spelling, so "&AMP;" and "&Lt;" stay as
    // they are.
    EXPECT_EQ(xml_decode_entities("&AMP; &Lt;"), "&AMP; &Lt;");
}

TEST(TextUtils, TextFilesRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("notes.txt");
    const QString text = "first line\nsecond line\n";
    EXPECT_TRUE(write_text_file(text, path));
    EXPECT_EQ(read_text_file(path), text);
    // A shorter second write replaces the whole file, so no tail of the first text remains.
    EXPECT_TRUE(write_text_file("short", path));
    EXPECT_EQ(read_text_file(path), "short");

    // A missing file reads as an empty string.
    EXPECT_EQ(read_text_file(dir.filePath("missing.txt")), "");
    // Writing into a folder that does not exist fails; the folders are not created.
    EXPECT_FALSE(write_text_file(text, dir.filePath("no/such/folder/notes.txt")));
}

TEST(TextUtils, WriteTextFileReportsAFullDisk)
{
    // On Linux, /dev/full can be opened but every write to it fails as if the disk were full.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(write_text_file("nothing fits", "/dev/full"));
}

TEST(TextUtils, FileHash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("abc.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();

    struct Case
    {
        QCryptographicHash::Algorithm algorithm;
        const char* abc;
        const char* empty;
    };
    // The expected digests are the standard ones for the input "abc" and for empty input.
    const Case cases[] = {
        {QCryptographicHash::Md5, "900150983cd24fb0d6963f7d28e17f72", "d41d8cd98f00b204e9800998ecf8427e"},
        {QCryptographicHash::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d",
         "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {QCryptographicHash::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file_hash_hex(path, c.algorithm).toStdString(), c.abc) << "algorithm " << c.algorithm;
        // A missing file hashes the same as empty input.
        EXPECT_EQ(file_hash_hex(dir.filePath("missing.bin"), c.algorithm).toStdString(), c.empty)
            << "algorithm " << c.algorithm;
        // file_hash gives the raw bytes of the digest whose hex form file_hash_hex returns.
        EXPECT_EQ(file_hash(path, c.algorithm), QByteArray::fromHex(c.abc)) << "algorithm " << c.algorithm;
    }
}
