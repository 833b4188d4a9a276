// Interface sizes by screen density.
#include "verandel/UIMetrics.h"

#include <QPoint>
#include <gtest/gtest.h>

namespace {

class UIMetricsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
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

TEST_F(UIMetricsTest, ColoursAndIconValues)
{
    const UIMetrics& metrics = UIMetrics::instance();
    EXPECT_EQ(metrics.mIconBackgroundPath, ":/icons/icon-bg-iPad.png");
    EXPECT_DOUBLE_EQ(metrics.mIconScale, 0.85);
    EXPECT_EQ(metrics.mBorderColor, ofColor(40, 40, 40, 215));
    EXPECT_EQ(metrics.mIconColor, ofColor(255, 255, 255, 255));
    EXPECT_EQ(metrics.mDarkColor, ofColor(30, 30, 30, 255));
    EXPECT_EQ(metrics.mMidColor, ofColor(50, 50, 50, 255));
}

TEST_F(UIMetricsTest, AWindowOffEveryScreenKeepsTheScale)
{
    UIMetrics& metrics = UIMetrics::instance();
    metrics.mScale = 1.5f;
    metrics.recompute();
    metrics.fitToScreenAt(QPoint(-100000, -100000));
    EXPECT_FLOAT_EQ(metrics.mScale, 1.5f);
    EXPECT_EQ(metrics.mButtonSize, 75);
}

} // namespace
