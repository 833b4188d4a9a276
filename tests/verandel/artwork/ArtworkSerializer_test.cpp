// The description "artwork.xml": the writer's bytes and the reader's tolerance.
#include "verandel/SymmetryType.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include "test_artwork_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

using namespace artwork_test;

namespace {

// The exact text artworkToXml must give for sampleInfo(); quote style, indentation, attribute
// order and number forms all count, because the tests compare whole strings.
const char* const SAMPLE_XML =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<verandel_artwork version=\"0\">\n"
    "    <canvas filename=\"canvas.png\" />\n"
    "    <scene thumb=\"scene_thumb.png\" width=\"1920\" height=\"1080\" bg_color=\"10, 20, 30, 255\" />\n"
    "    <viewport symmetry_type=\"KALEIDO_SQUARE\" ang2=\"12345.7\" ang3=\"-0.25\" glow_intensity=\"1.4\" "
    "scalee_counter=\"1e+06\" scalee_top_line=\"1e-05\" scalee_wave_range=\"0.25\" scalee=\"1\" "
    "min_scalee=\"0.47\" max_scalee=\"1.5\" is_paused=\"true\" />\n"
    "</verandel_artwork>\n";

// Wraps the attributes in a bare root with one viewport element, so a reader test varies a single
// attribute while everything else takes its default.
std::string viewportWith(const std::string& attributes)
{
    return "<verandel_artwork version=\"0\"><viewport " + attributes + " /></verandel_artwork>";
}

// Returns the text between the quotes of the first ` name="` match, or "<absent>" when there is
// none, so a missing attribute differs from an empty one; the leading space keeps "scalee" from
// matching inside "min_scalee".
std::string attributeOf(const std::string& xml, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const std::size_t start = xml.find(key);
    if (start == std::string::npos)
        return "<absent>";
    const std::size_t from = start + key.size();
    return xml.substr(from, xml.find('"', from) - from);
}

TEST(ArtworkDescription, WritesTheSixLinesByteForByte)
{
    EXPECT_EQ(ArtworkSerializer().artworkToXml(sampleInfo()), SAMPLE_XML);
}

TEST(ArtworkDescription, WritesTheSameBytesUnderAGermanLocale)
{
    // The current C locale is saved so it can be put back; under a German locale a
    // locale-following formatter would write -0.25 with a decimal comma.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    // Both the C locale and the C++ global locale are switched, and both are restored before any
    // check runs, so later tests see the original locale whatever the result.
    std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string xml = ArtworkSerializer().artworkToXml(sampleInfo());
    const ArtworkInfo back = ArtworkSerializer().artworkFromXml(xml);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(xml, SAMPLE_XML);
    EXPECT_DOUBLE_EQ(back.ang3, -0.25);
}

TEST(ArtworkDescription, WritesDoublesInShortestSixDigitForm)
{
    // Six significant digits with trailing zeros dropped and an exponent when needed: 12345.678
    // becomes "12345.7" and -1234567 becomes "-1.23457e+06"; infinities and NaN are written as
    // "0".
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{0.25, "0.25"},     {12345.678, "12345.7"},
                 {1e6, "1e+06"},     {1e-5, "1e-05"},
                 {-3.5, "-3.5"},     {100000.0, "100000"},
                 {0.0001, "0.0001"}, {-1234567.0, "-1.23457e+06"},
                 {0.0, "0"},         {inf, "0"},
                 {-inf, "0"},        {std::numeric_limits<double>::quiet_NaN(), "0"}};
    for (const auto& c : cases) {
        ArtworkInfo info;
        info.ang2 = c.value;
        EXPECT_EQ(attributeOf(ArtworkSerializer().artworkToXml(info), "ang2"), c.text) << "value " << c.value;
    }
}

// Types 5 and -1 have no name: the attribute is still written, but empty, since attributeOf would
// otherwise give "<absent>".
TEST(ArtworkDescription, WritesSymmetryNamesAndNothingForUnknownTypes)
{
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{CIRCLE, "CIRCLE"},
                 {KALEIDO_HEXAGON, "KALEIDO_HEXAGON"},
                 {KALEIDO_SQUARE, "KALEIDO_SQUARE"},
                 {HEXAGON, "HEXAGON"},
                 {SQUARE, "SQUARE"},
                 {5, ""},
                 {-1, ""}};
    for (const auto& c : cases) {
        ArtworkInfo info;
        info.symmetryType = c.type;
        EXPECT_EQ(attributeOf(ArtworkSerializer().artworkToXml(info), "symmetry_type"), c.name) << c.type;
    }
}

TEST(ArtworkDescription, ReadsBackEveryFieldItWrote)
{
    ArtworkInfo expected = sampleInfo();
    const ArtworkInfo back = ArtworkSerializer().artworkFromXml(ArtworkSerializer().artworkToXml(expected));
    // The written text keeps six significant digits, so the value read back is 12345.7 rather than
    // the sample's own ang2.
    expected.ang2 = 12345.7; // six significant digits
    expectSameInfo(back, expected);
}

// Leading spaces and a sign are accepted; a trailing space or letter, a value outside int, an
// empty or lone-sign value, or no attribute at all gives -1.
TEST(ArtworkDescription, ReadsTheVersionOnlyWhenTheWholeValueIsAnInteger)
{
    const struct
    {
        const char* root;
        int version;
    } cases[] = {{"version=\"0\"", 0},
                 {"version=\"  12\"", 12},
                 {"version=\"-3\"", -3},
                 {"version=\"+7\"", 7},
                 {"version=\"2147483647\"", 2147483647},
                 {"version=\"-2147483648\"", -2147483647 - 1},
                 {"version=\"2147483648\"", -1},
                 {"version=\"99999999999999999999\"", -1},
                 {"version=\"1 \"", -1},
                 {"version=\"1a\"", -1},
                 {"version=\"\"", -1},
                 {"version=\"-\"", -1},
                 {"version=\"abc\"", -1},
                 {"", -1}};
    for (const auto& c : cases) {
        const std::string xml = std::string("<verandel_artwork ") + c.root + "/>";
        EXPECT_EQ(ArtworkSerializer().artworkFromXml(xml).version, c.version) << xml;
    }
}

// Only exact, case-sensitive names count; anything else falls back to KALEIDO_HEXAGON, the same
// default seen when the attribute is missing.
TEST(ArtworkDescription, ReadsSymmetryNamesExactly)
{
    const struct
    {
        const char* name;
        int type;
    } cases[] = {{"CIRCLE", CIRCLE},
                 {"KALEIDO_HEXAGON", KALEIDO_HEXAGON},
                 {"KALEIDO_SQUARE", KALEIDO_SQUARE},
                 {"HEXAGON", HEXAGON},
                 {"SQUARE", SQUARE},
                 {"square", KALEIDO_HEXAGON},
                 {" SQUARE", KALEIDO_HEXAGON},
                 {"", KALEIDO_HEXAGON},
                 {"7", KALEIDO_HEXAGON}};
    for (const auto& c : cases) {
        const std::string xml = viewportWith(std::string("symmetry_type=\"") + c.name + "\"");
        EXPECT_EQ(ArtworkSerializer().artworkFromXml(xml).symmetryType, c.type) << c.name;
    }
}

// "true" and "false" match in any case and integers count as true when nonzero; any other text,
// such as "yes" or empty, reads as false.
TEST(ArtworkDescription, ReadsBooleansAsTheKitDoes)
{
    const struct
    {
        const char* text;
        bool paused;
    } cases[] = {{"true", true},   {"TRUE", true}, {"1", true},    {"-2", true}, {"false", false},
                 {"FaLsE", false}, {"0", false},   {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        const std::string xml = viewportWith(std::string("is_paused=\"") + c.text + "\"");
        EXPECT_EQ(ArtworkSerializer().artworkFromXml(xml).isPaused, c.paused) << c.text;
    }
}

// Only the non-finite or overflowing attribute becomes 0; ang3 beside it still reads as 2.5.
TEST(ArtworkDescription, ReadsNumbersThatAreNotFiniteAsZero)
{
    for (const char* text : {"nan", "inf", "-inf", "1e999", "-1e999", "NaN", "infinity"}) {
        const ArtworkInfo info = ArtworkSerializer().artworkFromXml(
            viewportWith(std::string("ang2=\"") + text + "\" ang3=\"2.5\""));
        EXPECT_EQ(info.ang2, 0.0) << text;
        EXPECT_EQ(info.ang3, 2.5) << text;
    }
}

TEST(ArtworkDescription, MissingPartsReadAsDefaults)
{
    const struct
    {
        const char* what;
        std::string xml;
    } cases[] = {
        {"no bg_color",
         "<verandel_artwork version=\"0\"><scene width=\"5\" height=\"6\"/></verandel_artwork>"},
        {"no attributes", "<verandel_artwork><canvas/><scene/><viewport/></verandel_artwork>"},
        {"does not parse", "<verandel_artwork version=\"0\"><scene width=\"5\""},
        {"not XML", "PK\x03\x04 binary"},
        {"empty", ""},
        {"other root", "<other version=\"0\"><scene width=\"5\" height=\"6\"/></other>"},
    };
    // Every case falls to the same defaults: opaque white background, empty file names,
    // KALEIDO_HEXAGON, zero angle and not paused.
    for (const auto& c : cases) {
        const ArtworkInfo info = ArtworkSerializer().artworkFromXml(c.xml);
        EXPECT_EQ(info.bgColor, ofColor(255, 255, 255, 255)) << c.what;
        EXPECT_EQ(info.canvasFilename, "") << c.what;
        EXPECT_EQ(info.sceneThumb, "") << c.what;
        EXPECT_EQ(info.symmetryType, KALEIDO_HEXAGON) << c.what;
        EXPECT_EQ(info.ang2, 0.0) << c.what;
        EXPECT_FALSE(info.isPaused) << c.what;
    }
    // Root and scene attributes are still read where present; a root without version gives -1, and
    // the truncated document yields width 0 even though its scene tag began with width="5", so
    // nothing is taken from a document that does not parse.
    EXPECT_EQ(ArtworkSerializer().artworkFromXml(cases[0].xml).version, 0);
    EXPECT_EQ(ArtworkSerializer().artworkFromXml(cases[0].xml).width, 5);
    EXPECT_EQ(ArtworkSerializer().artworkFromXml(cases[1].xml).version, -1);
    EXPECT_EQ(ArtworkSerializer().artworkFromXml(cases[2].xml).width, 0);
}

// The longer side becomes 512 and the other keeps the ratio: 1920 x 1080 gives 1080 x 512 / 1920 =
// 288, and 4096 x 2160 gives exactly 270; small images are scaled up, 1000 x 1 keeps a height of 1
// rather than 0, and 0 x 0 stays 0 x 0.
TEST(ArtworkDescription, ThumbnailSizeKeepsTheLongerSideAt512)
{
    const struct
    {
        int w, h, thumbW, thumbH;
    } cases[] = {
        {1920, 1080, 512, 288}, {1080, 1920, 288, 512}, {3072, 2304, 512, 384}, {3072, 3072, 512, 512},
        {100, 100, 512, 512},   {4096, 2160, 512, 270}, {1000, 1, 512, 1},      {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // Both outputs start at -1, so a call that left them unwritten fails the checks.
        int w = -1;
        int h = -1;
        artwork_thumbnail_size(c.w, c.h, w, h);
        EXPECT_EQ(w, c.thumbW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.thumbH) << c.w << " x " << c.h;
    }
}

} // namespace
