/*
 * Checks the ofUtils text conversions, ofxXmlSettings values and the lines ofLog writes.
 * expectConversions holds one set of expectations and runs twice: once under the process's current
 * locale and once inside GermanLocaleTest. That fixture switches the C and C++ locales to one
 * whose decimal point is a comma, so the number text must stay dot-based in both runs. Other tests
 * cover reading leading numbers, booleans and colours, and the timestamp format.
 */
#include "kit/ofColor.h"
#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "kit/ofxXmlSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs a test under the German locale, as a user's session would set it: LANG names
// it, LC_NUMERIC follows, and both the C and the C++ global locale take it up.
class GermanLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // setlocale with a null argument only queries. The result is copied at once because the
        // returned string can be overwritten by the next call.
        mSavedCLocale = std::setlocale(LC_ALL, nullptr);
        const char* lang = std::getenv("LANG");
        mSavedLang = lang != nullptr ? lang : "";
        setenv("LANG", "de_DE.UTF-8", 1);
        // Cleared so that LANG decides every category, since LC_ALL or LC_NUMERIC in the
        // environment would override it.
        unsetenv("LC_ALL");
        unsetenv("LC_NUMERIC");
        ASSERT_NE(nullptr, std::setlocale(LC_ALL, ""))
            << "the de_DE.UTF-8 locale is missing: scripts/setup generates it";
        // Confirms the switch took effect: with a comma decimal point, a conversion that followed
        // the locale would write 0,25.
        ASSERT_STREQ(",", std::localeconv()->decimal_point);
        // std::locale::global returns the previous global locale, which TearDown restores.
        mSavedGlobal = std::locale::global(std::locale(""));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order.
        std::locale::global(mSavedGlobal);
        std::setlocale(LC_ALL, mSavedCLocale.c_str());
        if (mSavedLang.empty()) {
            unsetenv("LANG");
        } else {
            setenv("LANG", mSavedLang.c_str(), 1);
        }
    }

private:
    std::string mSavedCLocale;
    std::string mSavedLang;
    std::locale mSavedGlobal;
};

void expectConversions()
{
    EXPECT_EQ("0.25", ofToString(0.25));
    // Six significant digits: 12345.678 rounds to 12345.7, and 1000000 switches to exponent form.
    EXPECT_EQ("12345.7", ofToString(12345.678));
    EXPECT_EQ("1e+06", ofToString(1000000.0));
    EXPECT_EQ("1e-05", ofToString(0.00001));
    EXPECT_EQ("-0.5", ofToString(-0.5f));
    EXPECT_EQ("100000", ofToString(100000.0));
    EXPECT_EQ("1234567", ofToString(1234567)) << "no digit grouping";
    // Colours print all four channels, with alpha 255 by default.
    EXPECT_EQ("12, 34, 56, 255", ofToString(ofColor(12, 34, 56)));
    EXPECT_EQ(0.25, ofToDouble("0.25"));
    EXPECT_EQ(12345.7, ofToDouble("12345.7"));
    EXPECT_FLOAT_EQ(1.5f, ofToFloat("1.5"));
    EXPECT_EQ(1234, ofToInt("1234"));
    EXPECT_EQ(ofColor(1, 2, 3, 4), ofFromString<ofColor>("1, 2, 3, 4"));

    ofxXmlSettings settings;
    settings.setValue("view:zoom", 0.25);
    settings.setValue("view:angle", 12345.678);
    EXPECT_EQ(0.25, settings.getValue("view:zoom", 0.0));
    EXPECT_EQ(12345.678, settings.getValue("view:angle", 0.0));
    // Read back as text, the stored value keeps its dot.
    EXPECT_EQ("0.25", settings.getValue("view:zoom", ""));
}

} // namespace

TEST(ofUtilsTest, ConvertsNumbersAndColours)
{
    expectConversions();
}

TEST_F(GermanLocaleTest, ConversionsIgnoreTheProcessLocale)
{
    expectConversions();
    testing::internal::CaptureStderr();
    ofLogNotice() << "value " << 0.25;
    // Log output must use the dot under the German locale too.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("value 0.25"));
}

TEST(ofUtilsTest, ReadsTheNumberAtTheStartOfTheText)
{
    struct Case
    {
        std::string text;
        int integer;
        double real;
    };
    // Reading stops at the first character that does not fit. So 3.9 gives the integer 3, and
    // 1e+06 gives the integer 1 but the real 1e6. 99999999999 is beyond int range, so ofToInt
    // gives 0.
    const std::vector<Case> cases = {
        {"42", 42, 42},         {"  -7 ", -7, -7}, {"+5", 5, 5},
        {"3.9", 3, 3.9},        {"12px", 12, 12},  {"1e+06", 1, 1e6},
        {"abc", 0, 0},          {"", 0, 0},        {"99999999999", 0, 99999999999.0},
        {"0.25 rest", 0, 0.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.integer, ofToInt(c.text)) << '"' << c.text << '"';
        EXPECT_EQ(c.real, ofToDouble(c.text)) << '"' << c.text << '"';
    }
}

TEST(ofUtilsTest, ReadsBooleansAsWordsOrWholeNumbers)
{
    struct Case
    {
        std::string text;
        bool expected;
    };
    // Words compare without regard to case, and other text is read as a leading whole number. So
    // -3 and 2x are true, while 0.9 reads as 0 and is false.
    const std::vector<Case> cases = {
        {"true", true}, {"TRUE", true}, {"False", false}, {"1", true},  {"0", false},
        {"-3", true},   {"yes", false}, {"", false},      {"2x", true}, {"0.9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ofToBool(c.text)) << '"' << c.text << '"';
    }
}

TEST(ofUtilsTest, ColourTextThatDoesNotReadGivesWhite)
{
    // Three components, a component above 255 or no numbers at all each give opaque white.
    for (const std::string text : {"", "red", "1, 2, 3", "1, 2, 3, 300"}) {
        EXPECT_EQ(ofColor(255, 255, 255, 255), ofFromString<ofColor>(text)) << '"' << text << '"';
    }
    EXPECT_EQ("a b", ofFromString<std::string>("a b"));
}

TEST(ofUtilsTest, TimestampFollowsTheFormat)
{
    const std::string stamp = ofGetTimestampString("%Y%m%d-%H%M%S");
    // The pattern pins the year to 20xx, followed by six digits of date and six of time.
    EXPECT_TRUE(std::regex_match(stamp, std::regex("20[0-9]{6}-[0-9]{6}"))) << stamp;
    EXPECT_GE(ofGetElapsedTimef(), 0.0f);
}

TEST(ofLogTest, WritesWholeLinesToStandardErrorOnly)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ofLogNotice() << "save app_version:"
                  << "1.1.0";
    ofLogError("module") << "error loading file version";
    ofLog(OF_LOG_NOTICE, "ofSetDataPathRoot():/opt/data");
    ofLog(OF_LOG_VERBOSE) << "below the level";
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    // Nothing reaches standard output. The verbose line falls below the level, and a module name
    // follows the level tag as a prefix.
    EXPECT_EQ("", out);
    EXPECT_EQ("[notice] save app_version:1.1.0\n"
              "[error] module: error loading file version\n"
              "[notice] ofSetDataPathRoot():/opt/data\n",
              err);
}
