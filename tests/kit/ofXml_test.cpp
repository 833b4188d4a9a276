#include "kit/ofXml.h"

#include "test_kit_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Attributes = std::map<std::string, std::string>;

namespace {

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
    ASSERT_TRUE(xml.setTo("verandel_artwork"));
    EXPECT_EQ((Attributes{{"version", "0"}}), xml.getAttributes());
    ASSERT_TRUE(xml.setTo("verandel_artwork//scene"));
    EXPECT_EQ((Attributes{{"thumb", "scene_thumb.png"}, {"width", "1920"}, {"height", "1080"}}),
              xml.getAttributes());
    ASSERT_TRUE(xml.setTo("verandel_artwork/canvas"));
    EXPECT_EQ((Attributes{{"filename", "canvas.png"}}), xml.getAttributes());

    EXPECT_FALSE(xml.setTo("verandel_artwork//viewport"));
    EXPECT_TRUE(xml.getAttributes().empty()) << "a missing element has no attributes";
    EXPECT_FALSE(xml.setTo("scene")) << "paths start at the root element";
}

TEST(ofXmlTest, FindsDescendantsAtAnyDepth)
{
    ofXml xml;
    ASSERT_TRUE(xml.loadFromBuffer("<a><b><c k='deep'/></b><c k='shallow'/></a>"));
    ASSERT_TRUE(xml.setTo("a//c"));
    EXPECT_EQ("deep", xml.getAttributes()["k"]) << "first in document order";
    ASSERT_TRUE(xml.setTo("a/c"));
    EXPECT_EQ("shallow", xml.getAttributes()["k"]);
}

TEST(ofXmlTest, TextThatDoesNotParseLeavesNoElement)
{
    for (const std::string text : {"", "<a version='1'>", "not xml", "<a x='1' x='2'/>"}) {
        ofXml xml;
        ASSERT_TRUE(xml.loadFromBuffer(kArtwork));
        EXPECT_FALSE(xml.loadFromBuffer(text)) << '"' << text << '"';
        EXPECT_FALSE(xml.setTo("a")) << '"' << text << '"';
        EXPECT_FALSE(xml.setTo("verandel_artwork")) << "the previous document is gone";
        EXPECT_TRUE(xml.getAttributes().empty());
    }
}

TEST(ofXmlTest, RefusesEntitiesAndDtds)
{
    const auto folder = freshTestFolder();
    const std::string secretPath = (folder / "secret.txt").string();
    writeText(secretPath, "SECRET");
    writeText(folder / "external.dtd", "<!ENTITY e SYSTEM \"file://" + secretPath + "\">");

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

TEST(ofXmlTest, NestingIsCountedOverTheRawTextAndRefusedWhenInDoubt)
{
    const struct
    {
        std::string text;
        int maxDepth;
        bool within;
    } cases[] = {
        {"<a><b/><c x='1' /><d></d></a>", 2, true},
        {"<a><b/><c x='1' /><d></d></a>", 1, false},
        {"<?xml version='1.0'?><a><!-- <b><c> --><![CDATA[<b><c>]]><?pi data?></a>", 1, true},
        {"<a x='>' y=\"/>\" z = '<'/>", 1, false},
        {"<a x='>' y=\"/>\"><b/></a>", 1, true},
        // A quote that opens no value, or a PI that one reader ends at its first '>', could
        // hide elements from the count.
        {"<a x=y'><b><c>'></a>", 8, false},
        {"<?pi > <b><c> ?><a/>", 8, false},
        {"<a><b", 8, false},
        {"<a><!-- <b>", 8, false},
        {"<!DOCTYPE a><a/>", 8, false},
        // An end tag with nothing open would let what follows nest one deeper unseen.
        {"</a><a><b></b></a>", 1, false},
        {"<a></a/>", 8, false},
        {"plain text > and no markup", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ofXmlNestingWithin(c.text, c.maxDepth), c.within) << c.text << ", depth " << c.maxDepth;
}

// A parser that fails on a deep text frees its half-built document recursively and
// overflows the stack; a deep text that parses only moves the crash to its release.
TEST(ofXmlTest, DeepNestingIsRefusedBeforeAnyDocumentIsBuilt)
{
    const struct
    {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"at the limit", nestedElements(ofXml::kMaxDepth, true), true},
        {"one deeper", nestedElements(ofXml::kMaxDepth + 1, true), false},
        {"150000 deep, closed", nestedElements(150000, true), false},
        {"200000 deep, never closed", nestedElements(200000, false), false},
    };
    for (const auto& c : cases) {
        ofXml xml;
        EXPECT_EQ(xml.loadFromBuffer(c.text), c.loads) << c.what;
        EXPECT_EQ(xml.setTo("a"), c.loads) << c.what;
    }
}
