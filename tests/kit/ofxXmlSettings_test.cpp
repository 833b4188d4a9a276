/*
 * Tests for ofxXmlSettings, which reads values from a settings file that may hold several
 * top-level elements. Values are addressed by colon-separated paths such as window:width, with an
 * optional index among same-named elements. Most tests write a file, call loadFile and read with
 * getValue, which returns the given default when the key is missing, empty or does not convert.
 * setValue may change values before saveFile writes back to the loaded path or to one it is given.
 * Loads are screened before parsing: a pipe, a file over 1 MiB, deep nesting and forms that
 * TinyXML would read otherwise than the check are refused, and nothing of a refused file is read.
 */
#include "kit/ofxXmlSettings.h"

#include "kit/ofXml.h"

#include "support/pipe_watchdog.h"
#include "test_kit_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace fs = std::filesystem;

TEST(ofxXmlSettingsTest, RoundTripKeepsBothTopLevelElements)
{
    const fs::path folder = freshTestFolder();
    const std::string path = (folder / "settings.xml").string();
    // Two top-level elements, the second with a doubled blank and an escaped ampersand. Both the
    // multi-element file and the exact text are checked on read and again after save.
    writeText(path, "<window>\n    <windowMode>0</windowMode>\n    <width>1400</width>\n</window>\n"
                    "<gallery_path>/home/me/My  Pictures/Verandel &amp; co</gallery_path>\n");

    ofxXmlSettings settings;
    ASSERT_TRUE(settings.loadFile(path));
    // The type of the default picks the reading: an int default parses the element's text as an
    // integer.
    EXPECT_EQ(1400, settings.getValue("window:width", 1300));
    EXPECT_EQ(900, settings.getValue("window:height", 900)) << "missing key gives the default";
    EXPECT_EQ("/home/me/My  Pictures/Verandel & co", settings.getValue("gallery_path", "default"))
        << "blanks and escapes survive";
    EXPECT_TRUE(settings.tagExists("window:windowMode"));
    EXPECT_FALSE(settings.tagExists("window:x"));

    settings.setValue("window:windowMode", 1);
    // window:x and window:y do not exist yet. setValue creates them inside the existing window
    // element, and -20 checks that the sign is kept.
    settings.setValue("window:x", -20);
    settings.setValue("window:y", 40);
    ASSERT_TRUE(settings.saveFile(path));

    ofxXmlSettings reread;
    ASSERT_TRUE(reread.loadFile(path));
    EXPECT_EQ(1, reread.getValue("window:windowMode", 0));
    EXPECT_EQ(1400, reread.getValue("window:width", 0));
    EXPECT_EQ(-20, reread.getValue("window:x", 0));
    EXPECT_EQ(40, reread.getValue("window:y", 0));
    EXPECT_EQ("/home/me/My  Pictures/Verandel & co", reread.getValue("gallery_path", ""));

    reread.setValue("gallery_path", std::string("/tmp/Ünïcode"));
    // Without an argument, saveFile writes back to the path loadFile used, as the third object's
    // read of path shows.
    ASSERT_TRUE(reread.saveFile());
    ofxXmlSettings third;
    ASSERT_TRUE(third.loadFile(path));
    EXPECT_EQ("/tmp/Ünïcode", third.getValue("gallery_path", ""));
    EXPECT_EQ(-20, third.getValue("window:x", 0)) << "the window keys stay";
    EXPECT_EQ(std::vector<fs::path>{path},
              std::vector<fs::path>(fs::directory_iterator(folder), fs::directory_iterator()))
        << "no temporary file is left beside the settings";
}

TEST(ofxXmlSettingsTest, EmptyOrUnreadableValuesGiveTheDefault)
{
    const fs::path folder = freshTestFolder();
    const std::string path = (folder / "settings.xml").string();
    // An empty gallery_path and two window values whose texts are not plain integers.
    writeText(path, "<gallery_path></gallery_path><window><width>wide</width><x>12px</x></window>");

    ofxXmlSettings settings;
    ASSERT_TRUE(settings.loadFile(path));
    // The empty element exists, so tagExists is true, but it has no text, so the default comes
    // back.
    EXPECT_EQ("fallback", settings.getValue("gallery_path", "fallback"));
    EXPECT_TRUE(settings.tagExists("gallery_path"));
    EXPECT_EQ(1300, settings.getValue("window:width", 1300));
    // '12px' does not give 12: text with anything after the number yields the default.
    EXPECT_EQ(7, settings.getValue("window:x", 7));
}

TEST(ofxXmlSettingsTest, LoadReportsMissingAndBrokenFiles)
{
    const fs::path folder = freshTestFolder();
    ofxXmlSettings settings;
    // A missing file fails the load and leaves the defaults in place.
    EXPECT_FALSE(settings.loadFile((folder / "missing.xml").string()));
    EXPECT_EQ(1300, settings.getValue("window:width", 1300));

    const std::string broken = (folder / "broken.xml").string();
    // An unclosed root: the width inside it looks readable but must not be taken.
    writeText(broken, "<window><width>1400</width>");
    EXPECT_FALSE(settings.loadFile(broken));
    EXPECT_EQ(1300, settings.getValue("window:width", 1300)) << "nothing of a broken file is read";

    settings.setValue("window:width", 1500);
    // saveFile fails when the target's parent folder does not exist.
    EXPECT_FALSE(settings.saveFile((folder / "no" / "such" / "folder.xml").string()));
}

// A named pipe at the path would hold a blocking open until some writer came.
TEST(ofxXmlSettingsTest, APipeIsNeitherReadNorReplaced)
{
    const fs::path pipe = freshTestFolder() / "settings.xml";
    // A named pipe at the settings path, readable and writable by the owner only.
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    PipeWatchdog watchdog(pipe.string());
    ofxXmlSettings settings;
    // loadFile must return false rather than open the pipe and wait; the watchdog reports whether
    // it waited.
    EXPECT_FALSE(settings.loadFile(pipe.string()));
    ASSERT_FALSE(watchdog.finish()) << "the load waited for a writer to the pipe";
    settings.setValue("window:width", 1500);
    // Saving to the remembered path fails too, and the next line checks that the pipe was not
    // replaced by a regular file.
    EXPECT_FALSE(settings.saveFile());
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(ofxXmlSettingsTest, DeepOrHugeFilesAreRefusedBeforeTheyAreParsed)
{
    const fs::path folder = freshTestFolder();
    const struct
    {
        const char* what;
        // The depth-limit case puts a window element first. The deep chain of a is then a second
        // top-level element, counted as its own document, and width is still readable.
        std::string text;
        bool loads;
    } cases[] = {
        {"200000 deep, never closed", nestedElements(200000, false), false},
        {"150000 deep, closed", nestedElements(150000, true), false},
        {"at the depth limit",
         "<window><width>1400</width></window>" + nestedElements(ofXml::kMaxDepth, true), true},
        {"over 1 MiB", "<window><width>1400</width></window><pad>" + std::string(1 << 20, 'x') + "</pad>",
         false},
        {"CR LF line ends", "<window>\r\n<width>1400</width>\r</window>\r\n", true},
        {"with a declaration", "<?xml version=\"1.0\"?>\n<window><width>1400</width></window><gallery_path/>",
         true},
        {"a quoted ?> in the declaration", elementsBehindAQuotedDeclarationEnd(40000), false},
        {"UTF-16LE, markup bytes spelling a comment", utf16ElementsBehindCommentBytes(false, 40000), false},
        {"UTF-16BE, markup bytes spelling a comment", utf16ElementsBehindCommentBytes(true, 40000), false},
    };
    for (const auto& c : cases) {
        const std::string path = (folder / "settings.xml").string();
        writeText(path, c.text);
        ofxXmlSettings settings;
        EXPECT_EQ(settings.loadFile(path), c.loads) << c.what;
        // window:width is 1400 in every file that loads and 0 otherwise, so this shows that
        // nothing of a refused file was read.
        EXPECT_EQ(settings.getValue("window:width", 0), c.loads ? 1400 : 0) << c.what;
    }
}

// Forms a hand edit leaves and forms older versions wrote are read; what could make TinyXML
// see other elements than the check did is refused.
TEST(ofxXmlSettingsTest, HandEditedFormsAreReadWhatCanHurtIsRefused)
{
    const fs::path folder = freshTestFolder();
    // Two top-level elements that every case reuses. The refused cases add a form the check
    // refuses, so their width and path must stay unread.
    const std::string keys =
        "<window><width>1400</width></window>\n<gallery_path>/home/u/Art</gallery_path>\n";
    const struct
    {
        const char* what;
        // In the percent case, %E9 becomes one raw byte, %25 becomes a percent sign so %2541 reads
        // as %41, and the lone trailing % stays as it is.
        std::string text;
        const char* galleryPath; // nullptr: refused
    } cases[] = {
        {"blank lines before the declaration", "\n\n<?xml version=\"1.0\"?>\n" + keys, "/home/u/Art"},
        {"a comment before the declaration", "<!-- mine -->\n<?xml version=\"1.0\" ?>" + keys, "/home/u/Art"},
        {"version 1.1", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>" + keys, "/home/u/Art"},
        {"encoding spelled UTF8", "<?xml version='1.0' encoding='UTF8'?>" + keys, "/home/u/Art"},
        {"encoding spelled utf8, BOM, standalone",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='utf8' standalone='yes'?>" + keys, "/home/u/Art"},
        {"control characters as the old writer wrote them",
         "<window><width>1400</width></window><gallery_path>/home/u/a&#x01;&#x1F;&#9;b</gallery_path>",
         "/home/u/a\x01\x1F\tb"},
        {"U+FFFE and U+FFFF as the old writer wrote them",
         "<window><width>1400</width></window><gallery_path>/home/u/\xEF\xBF\xBE\xEF\xBF\xBF</gallery_path>",
         "/home/u/\xEF\xBF\xBE\xEF\xBF\xBF"},
        {"U+FFFE as a reference",
         "<window><width>1400</width></window><gallery_path>/a&#xFFFE;</gallery_path>", "/a\xEF\xBF\xBE"},
        {"other noncharacters",
         "<window><width>1400</width></window><gallery_path>/\xEF\xB7\x90\xF0\x9F\xBF\xBF</gallery_path>",
         "/\xEF\xB7\x90\xF0\x9F\xBF\xBF"},
        {"references and entities",
         "<window><width>1400</width></window><gallery_path>/&#xE9;&#233;&amp;&lt;</gallery_path>",
         "/\xC3\xA9\xC3\xA9&<"},
        {"a stored percent form",
         "<window><width>1400</width></window><gallery_path "
         "encoding=\"percent\">/caf%E9%2541%</gallery_path>",
         "/caf\xE9%41%"},

        {"a DTD", "<!DOCTYPE window>" + keys, nullptr},
        {"an entity declaration", "<!DOCTYPE w [<!ENTITY e '<a><a>'>]>" + keys, nullptr},
        {"a processing instruction", "<?pi x?>" + keys, nullptr},
        {"a second declaration", keys + "<?xml version=\"1.0\"?>", nullptr},
        {"a declaration after an element", "<w/><?xml version=\"1.0\"?>" + keys, nullptr},
        {"version 2.0", "<?xml version=\"2.0\"?>" + keys, nullptr},
        {"UTF-16 declared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + keys, nullptr},
        {"Latin-1 declared after a comment",
         "<!-- c --><?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + keys, nullptr},
        {"a NUL byte", std::string("<w>\0</w>", 8) + keys, nullptr},
        {"U+0000 as a reference", "<w>&#0;</w>" + keys, nullptr},
        {"bytes that are not UTF-8", "<w>caf\xE9</w>" + keys, nullptr},
        {"an unclosed element", keys + "<w>", nullptr},
        // TinyXML silently stops reading at text between top-level elements.
        {"text between the elements",
         "<window><width>1400</width></window>)\n<gallery_path>/a</gallery_path>", nullptr},
        {"CDATA between the elements",
         "<window><width>1400</width></window><![CDATA[ ]]><gallery_path>/a</gallery_path>", nullptr},
        {"a comment left open before the declaration", "<!-- <?xml version=\"1.0\"?>" + keys, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = (folder / "settings.xml").string();
        writeText(path, c.text);
        ofxXmlSettings settings;
        // The load succeeds exactly for the cases that have an expected path.
        EXPECT_EQ(settings.loadFile(path), c.galleryPath != nullptr) << c.what;
        // The default 'refused' is not any expected path, so a refused file cannot pass for an
        // empty value.
        EXPECT_EQ(settings.getValue("gallery_path", "refused"), c.galleryPath ? c.galleryPath : "refused")
            << c.what;
        EXPECT_EQ(settings.getValue("window:width", 0), c.galleryPath ? 1400 : 0) << c.what;
        if (c.galleryPath == nullptr) {
            continue;
        }
        // Saved again, older forms of the value become well-formed XML 1.0 that reads the same.
        ASSERT_TRUE(settings.saveFile()) << c.what;
        const std::string saved = readText(path);
        // The saved gallery_path element is cut out by its opening and closing tags, to be checked
        // on its own.
        const std::size_t start = saved.find("<gallery_path");
        const std::size_t end = saved.find("</gallery_path>");
        ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << c.what << ": " << saved;
        // end is where the closing tag starts, so the tag is added back to make a whole element.
        const std::string element = saved.substr(start, end - start) + "</gallery_path>";
        // Depth 1 with Poco, the stricter parser: whatever old form was read, the written element
        // must pass without lenience.
        EXPECT_EQ(ofXmlRefusal(element, 1, ofXmlParser::Poco), std::nullopt) << c.what << ": " << element;
        ofxXmlSettings reread;
        EXPECT_TRUE(reread.loadFile(path)) << c.what;
        // Reading the rewritten file gives back the same value that the original form gave.
        EXPECT_EQ(reread.getValue("gallery_path", ""), c.galleryPath) << c.what;
    }
}

TEST(ofxXmlSettingsTest, WhichCountsSameNamedElements)
{
    ofxXmlSettings settings;
    settings.setValue("list:item", "zero");
    // The last argument is the index among same-named item elements; index 2 needs an index 1
    // before it.
    settings.setValue("list:item", "two", 2);
    EXPECT_EQ("zero", settings.getValue("list:item", "", 0));
    EXPECT_TRUE(settings.tagExists("list:item", 1));
    EXPECT_EQ("none", settings.getValue("list:item", "none", 1)) << "added on the way, without text";
    EXPECT_EQ("two", settings.getValue("list:item", "", 2));
    // Nothing was added past the index that was written.
    EXPECT_FALSE(settings.tagExists("list:item", 3));
}

// A value read by getValue is the element's whole text only when nothing else sits in the
// element: a comment, a CDATA section or an element beside the text cuts what it returns.
TEST(ofxXmlSettingsTest, SplitValuesAreToldFromWholeOnes)
{
    const fs::path folder = freshTestFolder();
    const struct
    {
        const char* element;
        // Whether hasSplitValue reports the value as cut by something else in the element.
        bool split;
        const char* value;
    } cases[] = {
        {"", false, "default"},
        {"<gallery_path/>", false, "default"},
        {"<gallery_path>/home/u/Art</gallery_path>", false, "/home/u/Art"},
        {"<gallery_path>/home/u/&amp;&#x41;rt</gallery_path>", false, "/home/u/&Art"},
        {"<gallery_path><![CDATA[/home/u/<Art>]]></gallery_path>", false, "/home/u/<Art>"},
        {"<gallery_path><!-- mine -->/home/u/Art</gallery_path>", true, "default"},
        {"<gallery_path>/home/u<!-- mine -->/Art</gallery_path>", true, "/home/u"},
        {"<gallery_path>/home/u/Art<!-- mine --></gallery_path>", true, "/home/u/Art"},
        {"<gallery_path>/home/u/<![CDATA[Art]]></gallery_path>", true, "/home/u/"},
        {"<gallery_path>/home/u/<b/>Art</gallery_path>", true, "/home/u/"},
        {"<gallery_path><b>/home/u/Art</b></gallery_path>", true, "default"},
    };
    for (const auto& c : cases) {
        const std::string path = (folder / "settings.xml").string();
        writeText(path, std::string("<window><width>1400</width></window>") + c.element);
        ofxXmlSettings settings;
        ASSERT_TRUE(settings.loadFile(path)) << c.element;
        // A single text run or a single CDATA section is whole. A comment or element anywhere, or
        // text beside CDATA, makes it split, even where the cut leaves the value intact.
        EXPECT_EQ(settings.hasSplitValue("gallery_path"), c.split) << c.element;
        // getValue returns only the first text run. A leading comment or element gives the
        // default, and /home/u<!-- mine -->/Art gives /home/u.
        EXPECT_EQ(settings.getValue("gallery_path", "default"), c.value) << c.element;
    }
}
