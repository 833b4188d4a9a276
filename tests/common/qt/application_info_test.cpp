/*
 * Checks the identity, version, platform and size values that application_info() reports for this
 * program, that it returns one shared instance, how an overridden extra width feeds the combined
 * and total widths, and how build-date text in the __DATE__ form is parsed under an English
 * default locale.
 */
#include "common/qt/application_info.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace {

// The program entry makes English (United States) the default locale before the
// build date is read; the tests do the same and put the old default back.
class EnglishLocale : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(mOldDefault); }

private:
    // Default-constructed when the fixture is built, before SetUp runs, so it holds the default
    // locale that TearDown puts back.
    QLocale mOldDefault;
};

class WideApplicationInfo : public detail::ApplicationInfo
{
public:
    // 16 makes the widths differ from the base: 2000 plus 16 gives the 2016 checked below.
    int GetExtraWidth() const override { return 16; }
};

} // namespace

TEST(ApplicationInfo, IdentityOfThisProgram)
{
    const ApplicationInfoBase& info = application_info();
    EXPECT_EQ(info.GetProductName(), "Verandel");
    EXPECT_EQ(info.GetProductId(), "verandel");
    EXPECT_EQ(info.GetDisplayName(), "Verandel");
    EXPECT_EQ(info.GetManualFileName(), "Verandel_Manual_v.1.0.5.pdf");
    EXPECT_EQ(info.GetLogoPath(), ":/images/verandel_logo.png");
    EXPECT_EQ(info.GetDefaultCanvasSize(), QSize(2000, 1500));
    EXPECT_EQ(info.GetSecondarySize(), QSize(800, 600));
    EXPECT_EQ(info.GetExtraString(), "");
    // The largest value a 32-bit int can hold.
    EXPECT_EQ(info.GetMaxCount(), 2147483647);
    EXPECT_EQ(&info, &application_info()) << "one shared instance";
}

TEST(ApplicationInfo, VersionAsNumbersAndText)
{
    const ApplicationInfoBase& info = application_info();
    EXPECT_EQ(info.GetVersionMajor(), 1);
    EXPECT_EQ(info.GetVersionMinor(), 1);
    EXPECT_EQ(info.GetVersionPatch(), 0);
    EXPECT_EQ(info.GetVersionString(), "1.1.0");
    EXPECT_EQ(info.GetVersionNumber(), 110);
}

TEST(ApplicationInfo, ReportsTheLinuxBuild)
{
    EXPECT_EQ(application_info().GetPlatform(), 2);
    const struct
    {
        int platform;
        const char* name;
    } cases[] = {{0, "win"}, {1, "mac"}, {2, "lin"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationInfoBase::GetPlatformName(c.platform), c.name) << "platform " << c.platform;
}

TEST(ApplicationInfo, WidthsAddTheExtraWidth)
{
    const ApplicationInfoBase& info = application_info();
    EXPECT_EQ(info.GetCombinedWidth(), 2000);
    EXPECT_EQ(info.GetTotalWidth(), 2000);

    const WideApplicationInfo wide;
    const ApplicationInfoBase& base = wide;
    EXPECT_EQ(base.GetCombinedWidth(), 2016);
    EXPECT_EQ(base.GetTotalWidth(), 2016);
}

TEST_F(EnglishLocale, BuildDateParsesWithOneOrTwoDigitDays)
{
    const struct
    {
        const char* text;
        QDate expected;
    } cases[] = {
        {"Mar 19 2026", QDate(2026, 3, 19)},
        {"Mar  9 2026", QDate(2026, 3, 9)},
        {"Mar 09 2026", QDate(2026, 3, 9)},
        {"Dec 31 1999", QDate(1999, 12, 31)},
    };
    // __DATE__ pads days below ten with a space, so "Mar  9 2026" is the form the compiler
    // produces; a zero-padded day must parse to the same date.
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationInfoBase::ParseBuildDate(c.text), c.expected) << c.text;
}

TEST_F(EnglishLocale, BuildDateOfThisBuildIsValid)
{
    const QDate date = application_info().GetBuildDate();
    EXPECT_TRUE(date.isValid()) << __DATE__;
    // A wrongly parsed date can still be valid, so the year is bounded as well.
    EXPECT_GE(date.year(), 2024) << __DATE__;
}
