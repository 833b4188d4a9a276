#include "scoped_user_home.h"
#include "test_event_log.h"
#include "test_gallery_fixture.h"
#include "verandel/artwork/GalleryFolder.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/artwork/WidgetGalleryTile.h"
#include "verandel/gui/GUIManager.h"

#include "kit/ofFileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using gallerytest::wheel;
using guitest::at;
using guitest::move;
using guitest::press;
using guitest::release;

namespace {

// A gallery folder with `count` artworks named a01.vrd, a02.vrd, ... (a01 the oldest
// name), a data folder whose examples hold two artworks, and the gallery on top of a
// manager at 1000 x 700, scale 1. Taps are logged.
class Gallery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gallerytest::prepare(1.0f);
        mSavedDataRoot = ofGetDataPathRoot();
        ofSetDataPathRoot(mData.path().toStdString());
        QDir(mData.path()).mkpath("examples");
        ASSERT_TRUE(gallerytest::write_artwork(examples() + "/ex1.vrd", 640, 480));
        ASSERT_TRUE(gallerytest::write_artwork(examples() + "/ex2.vrd", 480, 640));
    }
    void TearDown() override { ofSetDataPathRoot(mSavedDataRoot); }

    std::string folder() const { return mFolder.path().toStdString(); }
    std::string examples() const { return mData.path().toStdString() + "/examples"; }
    std::string name(int i) const
    {
        char text[24]; // room for any int
        std::snprintf(text, sizeof(text), "a%02d.vrd", i);
        return text;
    }

    void addArtworks(int count)
    {
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(gallerytest::write_artwork(folder() + "/" + name(i), 320, 200));
    }

    void open(int width = 1000, int height = 700)
    {
        gallery = std::make_shared<WidgetGallery>(&manager, nullptr, folder());
        manager.addLayer(gallery);
        gallery->setSize(width, height);
        gallery->setOnOpenArtwork([this](std::string path) { log += "open:" + base(path) + " "; });
        gallery->setOnDuplicateArtwork([this](std::string path) { log += "duplicate:" + base(path) + " "; });
        gallery->setOnArtworkDeleted([this](std::string path) { log += "deleted:" + base(path) + " "; });
    }

    static std::string base(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

    WidgetGalleryTile& tile(std::size_t i) const
    {
        return static_cast<WidgetGalleryTile&>(*gallery->getWidgets().at(i));
    }
    std::vector<std::string> tileNames() const
    {
        std::vector<std::string> names;
        for (const auto& w : gallery->getWidgets())
            names.push_back(base(static_cast<WidgetGalleryTile&>(*w).getName()));
        return names;
    }

    void send(MouseEvent e) { manager.dispatch(e); }
    // At a time on the application's clock: taps at one spot count as separate clicks only when
    // more than a double click's time lies between them.
    void tap(float x, float y, double time = 0.0)
    {
        send(at(press(x, y), time));
        send(at(release(x, y), time));
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            manager.update();
            manager.updateAnimations(1.0 / 60.0);
        }
    }

    // Deleted files go to the trash of this home.
    ScopedUserHome mHome;
    QTemporaryDir mFolder;
    QTemporaryDir mData;
    std::string mSavedDataRoot;
    GUIManager manager;
    std::shared_ptr<WidgetGallery> gallery;
    std::string log;
};

} // namespace

TEST_F(Gallery, TilesFillRowsOfCellsCentredInTheWidth)
{
    addArtworks(5);
    open(1000, 700);
    ASSERT_EQ(gallery->getWidgets().size(), 5u);
    // Cell 300, three columns, left edge 500 - 450 = 50.
    const std::vector<ofRectangle> expected = {
        {50, 10, 288, 288},  {350, 10, 288, 288},  {650, 10, 288, 288},
        {50, 310, 288, 288}, {350, 310, 288, 288},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tile(i).getRect(), expected[i]) << "tile " << i;
    EXPECT_FLOAT_EQ(gallery->getContentBottom(), 598.0f);

    // Narrower than one cell: a tile per row, starting at the centre.
    gallery->setSize(250, 700);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(tile(i).getRect(), ofRectangle(125, 10 + 300.0f * i, 288, 288)) << "tile " << i;

    // At scale 2 a cell is 600 px: two columns in 1300 px, left edge 650 - 600.
    gallerytest::prepare(2.0f);
    gallery->setSize(1300, 900);
    EXPECT_EQ(tile(1).getRect(), ofRectangle(650, 10, 576, 576));
    EXPECT_EQ(tile(2).getRect(), ofRectangle(50, 610, 576, 576));
    gallerytest::prepare(1.0f);
}

TEST_F(Gallery, NewestNameComesFirstWhateverOrderTheFilesWereMadeIn)
{
    for (const int i : {3, 1, 4, 2})
        ASSERT_TRUE(gallerytest::write_artwork(folder() + "/" + name(i), 320, 200));
    gallerytest::write_bytes(folder() + "/notes.txt", "not an artwork");
    open();
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"a04.vrd", "a03.vrd", "a02.vrd", "a01.vrd"}));
}

TEST_F(Gallery, NumberedCopiesComeNewestFirstAndACutOffSaveTakesItsPlace)
{
    for (const char* copy : {"tree_10.vrd", "tree.vrd", "tree_2.vrd", "tree_9.vrd"})
        ASSERT_TRUE(gallerytest::write_artwork(folder() + "/" + copy, 320, 200));
    // A user's file that looks like a temporary one, the whole archive of a save that a crash
    // cut off before its rename, and the file of a save that another copy of the program is
    // writing now.
    const std::string lookalike = folder() + "/tree_11.vrd.k3j9x0";
    const std::string cutOff = folder() + "/tree_11.vrd~0123456789abcdef.replacing";
    const std::string writing = folder() + "/tree_12.vrd~fedcba9876543210.replacing";
    gallerytest::write_bytes(lookalike, "PK");
    for (const std::string& save : {cutOff, writing})
        ASSERT_TRUE(gallerytest::write_artwork(save, 320, 200));
    const timespec hoursAgo[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 2 * 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, cutOff.c_str(), hoursAgo, 0), 0);
    QFile writer(QString::fromStdString(writing));
    ASSERT_TRUE(writer.open(QIODevice::ReadOnly));
    ASSERT_EQ(flock(writer.handle(), LOCK_EX), 0);
    open();
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"tree_11.vrd", "tree_10.vrd", "tree_9.vrd", "tree_2.vrd",
                                                     "tree.vrd"}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(lookalike)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cutOff)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(writing)));
}

TEST_F(Gallery, ScrollTargetStaysBetweenTheEndsOfTheContent)
{
    addArtworks(9); // three rows: content bottom 898
    open(1000, 700);
    // Lowest target: 700 - 75 - 20 - 898 = -293.
    struct Case
    {
        const char* what;
        float start;
        float wheelSteps; // 0: none
        float expected;
    };
    const std::vector<Case> cases = {
        {"one step down", 0, -1, -50},
        {"up at the top", 0, 1, 0},
        {"far down", 0, -10, -293},
        {"up from the bottom", -293, 2, -193},
    };
    for (const Case& c : cases) {
        // Reach the start through drags, which are free while held.
        gallery->beginDrag(0);
        gallery->endDrag(c.start - gallery->getScrollTarget());
        ASSERT_FLOAT_EQ(gallery->getScrollTarget(), c.start) << c.what;
        send(wheel(c.wheelSteps));
        EXPECT_FLOAT_EQ(gallery->getScrollTarget(), c.expected) << c.what;
    }
}

TEST_F(Gallery, ContentThatFitsDoesNotScroll)
{
    for (const int count : {0, 2}) {
        // No artwork at all (but a file, so no examples), or two that fit in one row.
        if (count == 0)
            gallerytest::write_bytes(folder() + "/readme.txt", "x");
        else
            addArtworks(count);
        open(1000, 700);
        send(wheel(-3));
        EXPECT_FLOAT_EQ(gallery->getScrollTarget(), 0.0f) << count << " artworks";
        QDir(mFolder.path()).removeRecursively();
        QDir().mkpath(mFolder.path());
    }
}

// Scrolled to the end, the gallery comes back into range when its content shrinks or its window
// grows: the last row ends at the window's bottom, not over an empty band.
TEST_F(Gallery, ScrollComesBackIntoRangeWhenTheContentShrinksOrTheWindowGrows)
{
    addArtworks(15);
    open(1000, 700);
    // Four rows end at 10 + 3 * 300 + 288 = 1198: the lowest target is 700 - 75 - 20 - 1198.
    constexpr float kFourRowsLowest = -593.0f;
    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the last row deleted through its tiles' buttons",
         [this] {
             // Each delete brings the next tile of the row under the same button, tile 12's. The
             // taps lie far apart: a slow delete must not make one the rest of another's double click.
             const float x = 50 + 260;
             const float y = 75 + gallery->getScroll() + 10 + 4 * 300 + 25;
             for (int i = 1; i <= 3; ++i)
                 tap(x, y, 10.0 * i);
             ASSERT_EQ(log, "deleted:a03.vrd deleted:a02.vrd deleted:a01.vrd ");
         }},
        {"the last row's files gone and the gallery reloaded",
         [this] {
             for (int i = 1; i <= 3; ++i)
                 ASSERT_TRUE(QFile::remove(QString::fromStdString(folder() + "/" + name(i))));
             gallery->reload();
         }},
        {"the window made taller by a row", [this] { gallery->setSize(1000, 1000); }},
    };
    for (const auto& c : cases) {
        // Five rows, scrolled to the end: 700 - 75 - 20 - 1498.
        gallery->setSize(1000, 700);
        addArtworks(15);
        gallery->reload();
        send(wheel(-100));
        frames(180);
        ASSERT_FLOAT_EQ(gallery->getScrollTarget(), -893.0f) << c.what;
        ASSERT_NEAR(gallery->getScroll(), -893.0f, 0.5f) << c.what;
        log.clear();

        c.change();
        EXPECT_FLOAT_EQ(gallery->getScrollTarget(), kFourRowsLowest) << c.what;
        frames(180);
        const float lastRowBottom = 75 + gallery->getScroll() + gallery->getContentBottom();
        EXPECT_NEAR(lastRowBottom, gallery->getHeight() - WidgetGallery::kBottomGap, 0.5f) << c.what;
    }
}

TEST_F(Gallery, DragIsFreeWhileHeldAndSpringsBackIntoRangeAfterTheRelease)
{
    addArtworks(3);
    open(1000, 700);
    send(press(500, 400));
    send(move(500, 600));
    EXPECT_FLOAT_EQ(gallery->getScrollTarget(), 200.0f) << "held: no limit";
    send(release(500, 600));
    EXPECT_FLOAT_EQ(gallery->getScrollTarget(), 0.0f) << "released: clamped";

    // The spring follows the target: pulled 200 px down, it settles back to 0.
    send(press(500, 400));
    send(move(500, 600));
    frames(60);
    EXPECT_GT(gallery->getScroll(), 150.0f);
    send(release(500, 600));
    frames(120);
    EXPECT_NEAR(gallery->getScroll(), 0.0f, 0.5f);
    EXPECT_EQ(log, "") << "a moved release opens nothing";
}

// A press on a screen above the gallery begins the gallery's drag too; when that screen's tap
// hides the gallery, the gallery never sees the release. The drag ends all the same, back in
// range, and no later move with the button up scrolls the tiles, however the gallery comes back.
TEST_F(Gallery, ADragWhoseReleaseTheGalleryDoesNotSeeEndsWhenItStopsTakingInput)
{
    addArtworks(9);
    open(1000, 700);
    // As a size of the new-artwork screen, whose tap makes an artwork and hides the gallery.
    std::shared_ptr<WidgetLayer> screen = manager.createLayer();
    auto size = std::make_shared<Widget>();
    screen->addWidget(size);
    size->setRect({400, 500, 200, 100});
    size->setOnTap([this] { gallery->hide(); });
    const struct
    {
        const char* what;
        std::function<void()> whileHidden;
    } cases[] = {
        {"shown again at once", [] {}},
        {"shown again after its fade ended", [this] { frames(20); }},
        {"the pointer moved over it while it was hidden",
         [this] {
             send(move(500, 100));
             frames(20);
         }},
    };
    for (const auto& c : cases) {
        gallery->show();
        frames(20);
        ASSERT_FLOAT_EQ(gallery->getScrollTarget(), 0.0f) << c.what;
        // A short slip while pressing drags the tiles past the top, and is still a tap.
        send(press(500, 550));
        send(move(500, 553));
        send(release(500, 553));
        ASSERT_TRUE(gallery->isHiding()) << c.what;
        c.whileHidden();
        gallery->show();
        EXPECT_FLOAT_EQ(gallery->getScrollTarget(), 0.0f) << c.what << ": back in range";
        send(move(500, 100));
        send(move(500, 650));
        EXPECT_FLOAT_EQ(gallery->getScrollTarget(), 0.0f) << c.what << ": moves with the button up";
    }
}

TEST_F(Gallery, TapOpensTheTileUnderThePointerAndOnlyATapDoes)
{
    addArtworks(4);
    open(1000, 700);
    struct Case
    {
        const char* what;
        std::vector<MouseEvent> events;
        const char* expected;
    };
    // Window y = content y + 75 (toolbar) at scroll 0; tile 0 is a04 at (50, 10).
    const std::vector<Case> cases = {
        {"tap on the first tile", {press(100, 150), release(100, 150)}, "open:a04.vrd "},
        {"tap on the fourth tile", {press(100, 450), release(100, 450)}, "open:a01.vrd "},
        {"press, move one pixel, release", {press(100, 150), move(101, 150), release(101, 150)}, ""},
        {"tap between tiles", {press(345, 150), release(345, 150)}, ""},
        {"tap on the duplicate button", {press(310, 75 + 78), release(310, 75 + 78)}, "duplicate:a04.vrd "},
    };
    for (const Case& c : cases) {
        log.clear();
        // A tap on a tile hides the gallery, which then takes nothing more: each case starts shown.
        gallery->show();
        for (MouseEvent e : c.events)
            send(e);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(Gallery, TapOnTheToolbarStripReachesTheTileScrolledUnderIt)
{
    addArtworks(6);
    open(1000, 500);
    // Scroll 100 px down and let the spring get there.
    send(wheel(-2));
    frames(200);
    ASSERT_NEAR(gallery->getScroll(), -100.0f, 0.5f);
    // Window y 40 is content y 65: inside tile 0, under the title strip.
    tap(100, 40);
    EXPECT_EQ(log, "open:a06.vrd ");
}

TEST_F(Gallery, OpeningFadesTheGalleryOutAndShowFadesItBack)
{
    addArtworks(1);
    open();
    tap(100, 150);
    frames(6);
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_LT(gallery->getAlpha(), 1.0);
    frames(10);
    EXPECT_FALSE(gallery->isVisible()) << "hidden when the fade ends";
    MouseEvent e = press(100, 150);
    EXPECT_FALSE(gallery->onMouse(e)) << "a hidden gallery takes nothing";

    gallery->show();
    frames(20);
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->getAlpha(), 1.0);
}

TEST_F(Gallery, DeleteMovesTheFileToTheTrashAndReloads)
{
    addArtworks(3);
    open();
    ASSERT_EQ(tileNames(), (std::vector<std::string>{"a03.vrd", "a02.vrd", "a01.vrd"}));
    // The delete button of tile 1 at (595.5, 20) content, (595.5, 95) window.
    tap(610, 110);
    EXPECT_EQ(log, "deleted:a02.vrd ");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder() + "/a02.vrd")));
    EXPECT_TRUE(QFile::exists(mHome.path() + "/.local/share/Trash/files/a02.vrd")) << "kept in the trash";
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"a03.vrd", "a01.vrd"}));

    // Deleting every artwork leaves the folder empty: the examples come back at once. The taps
    // lie far apart: a slow delete must not make the second the rest of a double click.
    tap(310, 110, 10.0);
    tap(310, 110, 20.0);
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"ex2.vrd", "ex1.vrd"}));
}

TEST_F(Gallery, ReloadAskedForDuringATapWaitsUntilTheTilesHaveSeenTheEvent)
{
    addArtworks(3);
    open();
    std::vector<std::size_t> sizes;
    gallery->setOnDuplicateArtwork([this, &sizes](std::string path) {
        ASSERT_TRUE(QFile::copy(QString::fromStdString(path), QString::fromStdString(folder() + "/a04.vrd")));
        gallery->reload();
        sizes.push_back(gallery->getWidgets().size());
    });
    // The duplicate button of tile 1 (a02).
    tap(610, 75 + 78);
    EXPECT_EQ(sizes, std::vector<std::size_t>{3}) << "the list stays while it is walked";
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"a04.vrd", "a03.vrd", "a02.vrd", "a01.vrd"}));
}

// A double click on a tile's delete or duplicate button, or on a tile whose open fails and
// brings the gallery back reloaded, acts once, on the artwork pointed at: the tiles reload under
// the pointer, and the rest of the double click reaches none of them. Two clicks apart in time
// (more than 0.4 s after the first click's action ends, however long that takes on a slow
// machine) or place (more than 6 px) act twice, the second time on the artwork then under the
// pointer. The pointer rests on the tile first, so its buttons have faded in.
TEST_F(Gallery, ADoubleClickOnATileActsOnceOnTheArtworkPointedAt)
{
    addArtworks(12);
    open();
    gallery->setOnDuplicateArtwork([this](std::string path) {
        log += "duplicate:" + base(path) + " ";
        ASSERT_FALSE(copy_artwork_file(path, folder()).empty());
        gallery->reload();
    });
    gallery->setOnOpenArtwork([this](std::string path) {
        log += "open:" + base(path) + " ";
        gallery->reload();
        gallery->show();
    });
    // Each artwork's name and a hash of its bytes, which a failure prints readably.
    const auto contents = [this] {
        std::map<std::string, std::size_t> result;
        for (const QString& name : QDir(mFolder.path()).entryList({"*.vrd"}, QDir::Files)) {
            QFile file(mFolder.path() + "/" + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            result[name.toStdString()] = std::hash<std::string>()(file.readAll().toStdString());
        }
        return result;
    };
    // Tile 1, window pixels: its delete button, its duplicate button, its picture.
    const ofVec2f deleteButton(610, 110);
    const ofVec2f duplicateButton(610, 75 + 78);
    const ofVec2f picture(450, 250);
    const struct
    {
        const char* what; // the word the gallery's callback logs
        ofVec2f point;
        double gap; // seconds between the two clicks
        float dx;   // pixels between them
        bool twice;
    } cases[] = {
        {"deleted", deleteButton, 0.04, 0, false},
        {"deleted", deleteButton, 0.1, 0, false},
        {"deleted", deleteButton, 0.25, 0, false},
        {"deleted", deleteButton, 0.4, 0, false},
        {"deleted", deleteButton, 5.0, 0, true},
        {"deleted", deleteButton, 0.1, 7, true},
        {"duplicate", duplicateButton, 0.04, 0, false},
        {"duplicate", duplicateButton, 0.25, 0, false},
        {"duplicate", duplicateButton, 5.0, 0, true},
        {"open", picture, 0.1, 0, false},
        {"open", picture, 0.25, 0, false},
        {"open", picture, 5.0, 0, true},
    };
    double time = 0.0;
    for (const auto& c : cases) {
        time += 10.0;
        log.clear();
        send(at(move(c.point.x, c.point.y), time - 1.0));
        frames(10);
        ASSERT_EQ(tile(1).getHover(), 1.0) << c.what;
        const std::map<std::string, std::size_t> before = contents();
        const std::string first = tileNames().at(1);
        tap(c.point.x, c.point.y, time);
        const std::string second = tileNames().at(1);
        tap(c.point.x + c.dx, c.point.y, time + c.gap);

        std::string expected = std::string(c.what) + ":" + first + " ";
        if (c.twice)
            expected += std::string(c.what) + ":" + second + " ";
        const std::string clicks = std::string(c.what) + ", clicks " + std::to_string(c.gap) + " s and " +
                                   std::to_string(c.dx) + " px apart";
        EXPECT_EQ(log, expected) << clicks;
        // Only what the clicks acted on is gone or new; every other artwork is as it was.
        std::map<std::string, std::size_t> after = contents();
        std::map<std::string, std::size_t> kept = before;
        if (std::string(c.what) == "deleted") {
            kept.erase(first);
            if (c.twice)
                kept.erase(second);
        } else if (std::string(c.what) == "duplicate") {
            const std::size_t copies = c.twice ? 2 : 1;
            EXPECT_EQ(after.size(), before.size() + copies) << clicks;
            for (auto it = after.begin(); it != after.end();)
                it = before.count(it->first) ? std::next(it) : after.erase(it);
        }
        EXPECT_EQ(after, kept) << clicks;
    }
}
