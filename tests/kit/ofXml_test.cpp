/*
 * Tests for ofXml, which loads a document from a string and selects an element by path, and for
 * ofXmlRefusal, the check that decides before parsing whether a text may reach a given parser
 * within a given depth. Each test makes an ofXml, calls loadFromBuffer, then setTo, then
 * getAttributes on whatever setTo selected. A failed load drops any document loaded before it, and
 * a failed setTo selects nothing. The later tests run the same texts through both the load and
 * ofXmlRefusal, so the two have to agree on what is refused.
 */
#include "kit/ofXml.h"

#include "test_kit_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Attributes = std::map<std::string, std::string>;

namespace {

// A root with one attribute and two empty children. The selection test reads from it, and the
// parse-failure loop loads it first so that there is a document to lose.
const char* const kArtwork = "<?xml version='1.0' encoding='UTF-8'?>\n"
                             "<verandel_artwork version=\"0\">\n"
                             "    <canvas filename=\"canvas.png\" />\n"
                             "    <scene thumb=\"scene_thumb.png\" width=\"1920\" height=\"1080\" />\n"
                             "</verandel_artwork>\n";

} // namespace

TEST(ofXmlTest, SelectsElementsByPathAndReadsTheirAttributes)
{
    ofXml xml;
    ASSERT_TRUE(xml.loadFromBuffer(kArtwork));
    // Every path names the root first; setTo returns whether some element matched and selects that
    // element.
    ASSERT_TRUE(xml.setTo("verandel_artwork"));
    EXPECT_EQ((Attributes{{"version", "0"}}), xml.getAttributes());
    ASSERT_TRUE(xml.setTo("verandel_artwork//scene"));
    // Attributes is a std::map, so the comparison ignores the order the attributes had in the
    // document.
    EXPECT_EQ((Attributes{{"thumb", "scene_thumb.png"}, {"width", "1920"}, {"height", "1080"}}),
              xml.getAttributes());
    // This succeeds right after scene was selected, so each setTo resolves from the root again
    // rather than from the current element.
    ASSERT_TRUE(xml.setTo("verandel_artwork/canvas"));
    EXPECT_EQ((Attributes{{"filename", "canvas.png"}}), xml.getAttributes());

    // A path that matches nothing returns false and clears the selection, which the next line
    // checks through the empty attributes.
    EXPECT_FALSE(xml.setTo("verandel_artwork//viewport"));
    EXPECT_TRUE(xml.getAttributes().empty()) << "a missing element has no attributes";
    EXPECT_FALSE(xml.setTo("scene")) << "paths start at the root element";
}

TEST(ofXmlTest, FindsDescendantsAtAnyDepth)
{
    ofXml xml;
    // One c sits inside b, before a c that is a direct child of a, so the two path forms pick
    // different elements.
    ASSERT_TRUE(xml.loadFromBuffer("<a><b><c k='deep'/></b><c k='shallow'/></a>"));
    ASSERT_TRUE(xml.setTo("a//c"));
    EXPECT_EQ("deep", xml.getAttributes()["k"]) << "first in document order";
    // A single slash looks only at direct children of a, which skips the c nested in b.
    ASSERT_TRUE(xml.setTo("a/c"));
    EXPECT_EQ("shallow", xml.getAttributes()["k"]);
}

TEST(ofXmlTest, TextThatDoesNotParseLeavesNoElement)
{
    // An empty text, an unclosed root, text with no markup and a repeated attribute each fail to
    // parse.
    for (const std::string text : {"", "<a version='1'>", "not xml", "<a x='1' x='2'/>"}) {
        ofXml xml;
        // Loading kArtwork first makes the loop show that a failed load discards the earlier
        // document, not only that a new object is empty.
        ASSERT_TRUE(xml.loadFromBuffer(kArtwork));
        EXPECT_FALSE(xml.loadFromBuffer(text)) << '"' << text << '"';
        // Two of the texts have a as their root, so any partial tree kept from them would let this
        // path match.
        EXPECT_FALSE(xml.setTo("a")) << '"' << text << '"';
        EXPECT_FALSE(xml.setTo("verandel_artwork")) << "the previous document is gone";
        EXPECT_TRUE(xml.getAttributes().empty());
    }
}

TEST(ofXmlTest, RefusesEntitiesAndDtds)
{
    // The secret file and the external DTD exist on disk, so a load that resolved the entities
    // would find something to read.
    const auto folder = freshTestFolder();
    const std::string secretPath = (folder / "secret.txt").string();
    writeText(secretPath, "SECRET");
    writeText(folder / "external.dtd", "<!ENTITY e SYSTEM \"file://" + secretPath + "\">");

    // The four forms are an internal entity naming a file, a parameter entity pulling in the
    // external DTD, a DOCTYPE that points at that DTD, and nested entities. In the last, y is ten
    // references to the ten-character x, so it expands to 100 characters.
    const std::vector<std::string> documents = {
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secretPath + "\">]><a v='&e;'>&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file://" + (folder / "external.dtd").string() +
            "\"> %p;]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"file://" + (folder / "external.dtd").string() + "\"><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY x 'xxxxxxxxxx'><!ENTITY y '&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;'>]><a v='&y;'/>",
    };
    for (const auto& text : documents) {
        ofXml xml;
        EXPECT_FALSE(xml.loadFromBuffer(text)) << text;
        EXPECT_FALSE(xml.setTo("a")) << text;
        EXPECT_TRUE(xml.getAttributes().empty()) << text;
    }
}

TEST(ofXmlTest, OnlyWellFormedUtf8DocumentsWithinTheDepthReachAParser)
{
    const struct
    {
        // Comments and CDATA hide markup-like text from the count, so the <b><c> inside them in
        // the third case add no depth and a limit of 1 passes. Quoted '>' and '/>' in attributes
        // do not end a tag, so <b/> there still counts as depth 2.
        std::string text;
        // The root counts as depth 1. In the first case b, c and d are at depth 2, so a limit of 2
        // passes and a limit of 1 is refused.
        int maxDepth;
        // The parser the text is checked for. TinyXml accepts several top-level elements, each
        // counted from depth 1, where Poco refuses them.
        ofXmlParser parser;
        // True when ofXmlRefusal gives a reason instead of an empty optional.
        bool refused;
    } cases[] = {
        {"<a><b/><c x='1' /><d></d></a>", 2, ofXmlParser::Poco, false},
        {"<a><b/><c x='1' /><d></d></a>", 1, ofXmlParser::Poco, true},
        {"<?xml version='1.0' encoding='UTF-8'?><a><!-- <b><c> --><![CDATA[<b><c>]]></a>", 1,
         ofXmlParser::Poco, false},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes' ?>\n<a>\xC3\xA9</a>", 1,
         ofXmlParser::Poco, false},
        {"<a x='>' y=\"/>\"><b/></a>", 1, ofXmlParser::Poco, true},
        {"<a x='>' y=\"/>\"><b/></a>", 2, ofXmlParser::Poco, false},
        // Not well-formed: whatever a parser makes of it is not what was counted.
        {"<a x=y'><b><c>'></a>", 8, ofXmlParser::Poco, true},
        {"<a><b", 8, ofXmlParser::Poco, true},
        {"<a><!-- <b>", 8, ofXmlParser::Poco, true},
        {"</a><a><b></b></a>", 8, ofXmlParser::Poco, true},
        {"plain text > and no markup", 8, ofXmlParser::Poco, true},
        {"", 8, ofXmlParser::Poco, true},
        // A DTD's entities could expand into elements; a processing instruction ends at its
        // first '>' for some readers.
        {"<!DOCTYPE a><a/>", 8, ofXmlParser::Poco, true},
        {"<?pi > <b><c> ?><a/>", 8, ofXmlParser::Poco, true},
        {"<a><?pi data?></a>", 8, ofXmlParser::Poco, true},
        {"<?xml-stylesheet href='a>b'?><a/>", 8, ofXmlParser::Poco, true},
        // Encodings: strict UTF-8 only, as declared or not at all.
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", 8, ofXmlParser::Poco, true},
        {"<?xml version='1.0' encoding='UTF-16'?><a/>", 8, ofXmlParser::Poco, true},
        {std::string("<a>\0</a>", 8), 8, ofXmlParser::Poco, true},
        {"<a>\xC0\xBC</a>", 8, ofXmlParser::Poco, true},     // an overlong '<'
        {"<a>\xED\xA0\x80</a>", 8, ofXmlParser::Poco, true}, // a surrogate
        // A bad lead byte that a reader takes with the "</" after it as one character.
        {"<r><a>\xE3</a><a>\xE3</a></r>", 8, ofXmlParser::Poco, true},
        {utf16ElementsBehindCommentBytes(false, 40), 8, ofXmlParser::Poco, true},
        {utf16ElementsBehindCommentBytes(true, 40), 8, ofXmlParser::Poco, true},
        {elementsBehindAQuotedDeclarationEnd(40), 8, ofXmlParser::Poco, true},
        // Several top-level elements, as in settings files, counted as one document each.
        {"<a><b/></a><c/>", 8, ofXmlParser::Poco, true},
        {"<a><b/></a><c/>", 2, ofXmlParser::TinyXml, false},
        {"<a><b/></a><c/>", 1, ofXmlParser::TinyXml, true},
        {"<?xml version=\"1.0\" ?>\n<a/><c/>", 1, ofXmlParser::TinyXml, false},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a/><c/>", 1, ofXmlParser::TinyXml, false},
        {"<a/></root><b><b><b>", 8, ofXmlParser::TinyXml, true},
        {"<!DOCTYPE a><a/>", 8, ofXmlParser::TinyXml, true},
        {elementsBehindAQuotedDeclarationEnd(40), 8, ofXmlParser::TinyXml, true},
        {utf16ElementsBehindCommentBytes(false, 40), 8, ofXmlParser::TinyXml, true},
    };
    for (const auto& c : cases) {
        const auto refusal = ofXmlRefusal(c.text, c.maxDepth, c.parser);
        EXPECT_EQ(refusal.has_value(), c.refused)
            << c.text << ", depth " << c.maxDepth
            << (c.parser == ofXmlParser::TinyXml ? ", for TinyXML" : ", for Poco")
            << (refusal ? ": " + *refusal : std::string());
    }
}

// Forms a hand edit leaves that Poco's parser reads alike are read; what it reads otherwise,
// or not at all, is refused.
TEST(ofXmlTest, HandEditedFormsAreReadWhatCanHurtIsRefused)
{
    // A minimal artwork document with a non-ASCII file name. It is appended after each prefix
    // under test, so every case has the root that setTo looks for.
    const std::string root =
        "<verandel_artwork version=\"0\"><canvas filename=\"c\xC3\xA9.png\"/></verandel_artwork>";
    const struct
    {
        const char* what;
        std::string text;
        // Whether the text should load; the loop also requires ofXmlRefusal to give a reason
        // exactly when it should not.
        bool loads;
    } cases[] = {
        {"version 1.1", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n" + root, true},
        {"encoding spelled UTF8", "<?xml version='1.0' encoding='UTF8'?>" + root, true},
        {"encoding spelled utf8, BOM, standalone",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='utf8' standalone='no'?>" + root, true},
        {"noncharacters XML has",
         "<verandel_artwork version=\"\xEF\xB7\x90\xF0\x9F\xBF\xBE\"/>" + std::string(), true},
        {"references", "<verandel_artwork version=\"&#x30;\">&#xE9;&#233;&amp;</verandel_artwork>", true},
        {"comments after the declaration", "<?xml version='1.0'?>\n<!-- mine -->\n" + root, true},

        // Poco's parser refuses these itself, so the check does too.
        {"a blank line before the declaration", "\n<?xml version=\"1.0\"?>" + root, false},
        {"a comment before the declaration", "<!-- c --><?xml version=\"1.0\"?>" + root, false},
        {"U+0001 as a reference", "<verandel_artwork version=\"&#x1;\"/>", false},
        {"U+FFFE", "<verandel_artwork version=\"\xEF\xBF\xBE\"/>", false},
        // What could hurt.
        {"a DTD", "<!DOCTYPE verandel_artwork>" + root, false},
        {"an entity declaration", "<!DOCTYPE verandel_artwork [<!ENTITY e 'x'>]>" + root, false},
        {"a processing instruction", "<?pi x?>" + root, false},
        {"version 2.0", "<?xml version=\"2.0\"?>" + root, false},
        {"UTF-16 declared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + root, false},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"latin1\"?>" + root, false},
        {"a NUL byte", root + std::string("\0", 1), false},
        {"bytes that are not UTF-8", "<verandel_artwork version=\"caf\xE9\"/>", false},
    };
    for (const auto& c : cases) {
        ofXml xml;
        EXPECT_EQ(xml.loadFromBuffer(c.text), c.loads) << c.what;
        EXPECT_EQ(xml.setTo("verandel_artwork"), c.loads) << c.what;
        // The check at ofXml::kMaxDepth for Poco must agree with loadFromBuffer on every case: the
        // load refuses nothing the check passes, and the reverse.
        EXPECT_EQ(ofXmlRefusal(c.text, ofXml::kMaxDepth, ofXmlParser::Poco).has_value(), !c.loads) << c.what;
    }
}

// A parser that fails on a deep text frees its half-built document recursively and
// overflows the stack; a deep text that parses only moves the crash to its release.
TEST(ofXmlTest, DeepNestingIsRefusedBeforeAnyDocumentIsBuilt)
{
    const struct
    {
        const char* what;
        std::string text;
        // Only the limit case loads. Every deeper one must fail, including those that hide
        // elements behind comment bytes or a quoted declaration end.
        bool loads;
    } cases[] = {
        {"at the limit", nestedElements(ofXml::kMaxDepth, true), true},
        {"one deeper", nestedElements(ofXml::kMaxDepth + 1, true), false},
        {"150000 deep, closed", nestedElements(150000, true), false},
        {"200000 deep, never closed", nestedElements(200000, false), false},
        {"UTF-16LE, markup bytes spelling a comment", utf16ElementsBehindCommentBytes(false, 4600), false},
        {"UTF-16BE, markup bytes spelling a comment", utf16ElementsBehindCommentBytes(true, 4600), false},
        {"a quoted ?> in the declaration", elementsBehindAQuotedDeclarationEnd(40000), false},
    };
    for (const auto& c : cases) {
        ofXml xml;
        EXPECT_EQ(xml.loadFromBuffer(c.text), c.loads) << c.what;
        // Only the limit case may leave a document with an element a to select.
        EXPECT_EQ(xml.setTo("a"), c.loads) << c.what;
    }
}
