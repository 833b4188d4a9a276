// Images from compiled-in resources and from files, decoded without a window.
#include "common/qt/image_loading.h"

#include "kit/ofFileUtils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string describe(const ofColor& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A data folder of our own holding a 3 x 2 picture and a file that is no picture.
class ImageLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPreviousRoot = ofGetDataPathRoot();
        mFolder = QString(VERANDEL_TEST_OUTPUT_DIR) + "/image_loading";
        QDir().mkpath(mFolder);
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 255));
        picture.setPixel(2, 1, qRgba(200, 100, 50, 255));
        ASSERT_TRUE(picture.save(mFolder + "/picture.png"));
        QFile garbage(mFolder + "/garbage.png");
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture at all");
        ofSetDataPathRoot(mFolder.toStdString());
    }
    void TearDown() override { ofSetDataPathRoot(mPreviousRoot); }

    static ofImage circle()
    {
        ofImage image;
        load_image(":/images/circle.png", image);
        return image;
    }

    std::string mPreviousRoot;
    QString mFolder;
};

TEST_F(ImageLoading, ResourceDecodesFromMemory)
{
    const ofImage image = circle();
    ASSERT_EQ(image.getWidth(), 512);
    ASSERT_EQ(image.getHeight(), 512);
    EXPECT_EQ(image.getPixels().getNumChannels(), 4);
    EXPECT_EQ(describe(image.getColor(256, 256)), describe(ofColor(255, 255, 255, 255))) << "centre";
    EXPECT_EQ(image.getColor(3, 3).a, 0) << "margin";
}

TEST_F(ImageLoading, MissingResourceLeavesTheImageAsItWas)
{
    ofImage image = circle();
    load_image(":/images/no-such-picture.png", image);
    EXPECT_EQ(image.getWidth(), 512);
    EXPECT_EQ(image.getHeight(), 512);
}

TEST_F(ImageLoading, OtherPathsGoToTheDataFolder)
{
    struct Case
    {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"relative to the data folder", "picture.png"},
        {"absolute", (mFolder + "/picture.png").toStdString()},
    };
    for (const Case& c : cases) {
        ofImage image;
        load_image(c.path, image);
        ASSERT_EQ(image.getWidth(), 3) << c.what;
        ASSERT_EQ(image.getHeight(), 2) << c.what;
        EXPECT_EQ(describe(image.getColor(0, 0)), describe(ofColor(10, 20, 30, 255))) << c.what;
        EXPECT_EQ(describe(image.getColor(2, 1)), describe(ofColor(200, 100, 50, 255))) << c.what;
    }
}

// A file that is no picture, a missing file and the empty path (the data
// folder itself) fail in the kit's loader, which keeps the old pixels.
TEST_F(ImageLoading, UndecodableFilesKeepTheOldPixels)
{
    for (const std::string path : {"garbage.png", "missing.png", ""}) {
        ofImage image = circle();
        load_image(path, image);
        EXPECT_EQ(image.getWidth(), 512) << "path \"" << path << "\"";
    }
}

} // namespace
