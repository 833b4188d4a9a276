// Interface sizes by screen density.
#include "verandel/UIMetrics.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Checks the UIMetrics singleton: the scale from screen DPI, the sizes recompute derives from that
// scale, the icon background resource, and that fitToScreenAt leaves the scale alone for a point
// on no screen. Tests set mScale and call recompute themselves, so the order is always scale
// first, then recompute, then reading the sizes.
class UIMetricsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The singleton outlives each test, so its scale goes back to 1.0 and the sizes are
        // recomputed for the tests that follow.
        UIMetrics& metrics = UIMetrics::instance();
        metrics.mScale = 1.0f;
        metrics.recompute();
    }
};

TEST_F(UIMetricsTest, SizesFollowTheLogicalDpi)
{
    struct Case
    {
        double dpiX, dpiY;
        float scale;
        int button, margin, panelWidth, largeButton;
    };
    // The scale is the truncated mean DPI over 96, and sizes are 50, 6, 260 and 75 times it,
    // truncated: at 1.25, 6 * 1.25 = 7.5 gives 7 and 75 * 1.25 = 93.75 gives 93. Option spacing
    // stays 6 at every scale.
    const Case cases[] = {
        {96, 96, 1.0f, 50, 6, 260, 75},
        {120, 120, 1.25f, 62, 7, 325, 93},
        {144, 144, 1.5f, 75, 9, 390, 112},
        {192, 192, 2.0f, 100, 12, 520, 150},
        // The mean 96.5 is truncated.
        {96, 97, 1.0f, 50, 6, 260, 75},
    };
    UIMetrics& metrics = UIMetrics::instance();
    for (const Case& c : cases) {
        metrics.mScale = UIMetrics::scaleForDpi(c.dpiX, c.dpiY);
        metrics.recompute();
        const std::string what = "dpi " + std::to_string(c.dpiX) + " x " + std::to_string(c.dpiY);
        EXPECT_FLOAT_EQ(metrics.mScale, c.scale) << what;
        EXPECT_EQ(metrics.mButtonSize, c.button) << what;
        EXPECT_EQ(metrics.mMargin, c.margin) << what;
        EXPECT_EQ(metrics.mPanelWidth, c.panelWidth) << what;
        EXPECT_EQ(metrics.mLargeButtonSize, c.largeButton) << what;
        EXPECT_EQ(metrics.mOptionSpacing, 6) << what;
    }
}

// The icons are drawn over this picture: a path that names no compiled-in
// picture leaves every icon without its background.
TEST_F(UIMetricsTest, IconBackgroundIsACompiledInPicture)
{
    const QString path = QString::fromStdString(UIMetrics::instance().mIconBackgroundPath);
    // ":/" marks a path inside Qt's compiled-in resources.
    EXPECT_TRUE(path.startsWith(":/")) << path.toStdString();
    EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

TEST_F(UIMetricsTest, AWindowOffEveryScreenKeepsTheScale)
{
    UIMetrics& metrics = UIMetrics::instance();
    metrics.mScale = 1.5f;
    metrics.recompute();
    // A point far from any screen leaves the scale and the sizes as they were.
    metrics.fitToScreenAt(QPoint(-100000, -100000));
    EXPECT_FLOAT_EQ(metrics.mScale, 1.5f);
    EXPECT_EQ(metrics.mButtonSize, 75);
}

} // namespace
