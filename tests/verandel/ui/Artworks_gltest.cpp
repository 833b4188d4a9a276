// Artworks through the real application object: new, save, close, open, copy and delete as the
// gallery and the keys drive them.
#include "../artwork/test_artwork_support.h"
#include "app_fixture.h"
#include "common/qt/folders.h"
#include "kit/ofEvents.h"
#include "verandel/SymmetryType.h"
#include "verandel/artwork/NewArtworkScreen.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/artwork/WidgetGalleryTile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const QByteArray kNotAnArchive = "not an archive";

using artwork_test::writeZip;
using artwork_test::zipEntry;
using artwork_test::zipEntryNames;

// The ways a user quits over a painting: the q key, and the window's close button as the loop
// passes it on.
struct QuitWay
{
    const char* name;
    std::function<void(ofApp&)> quit;
};
const QuitWay kQuitWays[] = {
    {"q", [](ofApp& app) { app.keyPressed('q'); }},
    {"the window's close", [](ofApp& app) { app.windowCloseRequested(); }},
};

// The file's inode: a save puts a new file in place.
ino_t inode_of(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The symmetry selector's entries.
const std::map<int, int> kSymmetryOption = {
    {CIRCLE, 0}, {KALEIDO_HEXAGON, 1}, {SQUARE, 2}, {KALEIDO_SQUARE, 3}};

class Artworks : public uitest::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dismissSplashAndHelp();
    }

    // New, a size, and the gallery faded out, as a tap on a row of the new-artwork screen does.
    void startArtwork(const bw::Size& size) { mDriver->startArtwork(size); }
    std::string gallery() const { return (QDir::homePath() + "/Pictures/Verandel/Gallery").toStdString(); }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const QString& name : QDir(QString::fromStdString(gallery())).entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
    bool exists(const std::string& path) const { return QFile::exists(QString::fromStdString(path)); }
    // A file that is not an archive stands where the open artwork would be written, so its
    // save fails; the artwork's path.
    std::string blockArtworkFile()
    {
        const std::string path = app().artworkPath();
        QFile blocker(QString::fromStdString(path));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write(kNotAnArchive);
        return path;
    }
    // Whether the blocked file is still as blockArtworkFile left it.
    bool stillBlocked(const std::string& path) const
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) && file.readAll() == kNotAnArchive;
    }
    std::string toast() { return w().mToastText->getText(); }
    // The pointer as the window delivers it, then a frame at the drawing rate.
    void pointer(int type, float x, float y)
    {
        if (type == MouseEvent::PRESS)
            mDriver->press({x, y});
        else if (type == MouseEvent::RELEASE)
            mDriver->release({x, y});
        else
            mDriver->drag({x, y});
        mDriver->frames();
    }
    // Esc over the painting: saves and fades the gallery in.
    void escape()
    {
        mDriver->key(OF_KEY_ESC);
        advance(0.5);
    }
};

TEST_F(Artworks, StartsInTheGalleryWithTheExamplesAndNoArtworkOpen)
{
    EXPECT_TRUE(w().mGallery->isVisible());
    EXPECT_EQ(app().artworkPath(), "");
    EXPECT_GE(w().mGallery->getWidgets().size(), 4u) << "the examples fill an empty gallery";
    EXPECT_FALSE(w().mNewArtworkLayer->isVisible());
}

TEST_F(Artworks, EscSavesTheNewArtworkAndTheGalleryShowsItFirst)
{
    const std::vector<std::string> examples = files();
    startArtwork({1920, 1080});
    EXPECT_FALSE(w().mGallery->isVisible());
    const std::string path = app().artworkPath();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), gallery());
    // Claimed at once, empty until the first save, so no other copy of the program takes it.
    ASSERT_TRUE(exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    escape();
    EXPECT_TRUE(w().mGallery->isVisible());
    ASSERT_TRUE(exists(path));
    EXPECT_EQ(zipEntryNames(path),
              (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}));
    EXPECT_NE(zipEntry(path, "artwork.xml").find("width=\"1920\" height=\"1080\""), std::string::npos);
    const auto& tile = static_cast<const WidgetGalleryTile&>(*w().mGallery->getWidgets().front());
    EXPECT_EQ(tile.getName(), "GalleryTile_" + path) << "the newest comes first";
    EXPECT_EQ(files().size(), examples.size() + 1);
}

TEST_F(Artworks, ArtworksStartedInTheSameSecondNeverShareAFile)
{
    startArtwork({1280, 720});
    const std::string first = app().artworkPath();
    escape();
    startArtwork({1280, 720});
    const std::string second = app().artworkPath();
    EXPECT_NE(second, first);
    escape();
    EXPECT_TRUE(exists(first));
    EXPECT_TRUE(exists(second));
}

TEST_F(Artworks, ANewArtworkThatCannotClaimAFileStaysInTheGallery)
{
    // A file where the gallery folder was: nothing can be created in it, not even by root.
    const QString folder = QString::fromStdString(gallery());
    ASSERT_TRUE(QDir().rename(folder, folder + ".away"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app().createArtwork({1280, 720});
    advance(0.5);
    EXPECT_EQ(toast(), "Can't create artwork");
    EXPECT_TRUE(w().mGallery->isVisible());
    EXPECT_EQ(app().artworkPath(), "");
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(folder + ".away", folder));
}

TEST_F(Artworks, PaintCanvasOfAnOpenedArtworkFollowsItsVersion)
{
    startArtwork({1920, 1080});
    const std::string saved = app().artworkPath();
    escape();
    const std::string description = zipEntry(saved, "artwork.xml");
    const std::string canvas = zipEntry(saved, "canvas.png");
    const std::string thumbnail = zipEntry(saved, "scene_thumb.png");
    struct Case
    {
        const char* what;
        std::string version; // the attribute as written, or none
        int paintSide;
        int storedVersion;
    };
    const std::vector<Case> cases = {
        {"version 0", " version=\"0\"", 1620, 0},
        {"no version", "", 1080, -1},
        {"version -1", " version=\"-1\"", 1080, -1},
    };
    for (const Case& c : cases) {
        std::string text = description;
        text.replace(text.find(" version=\"0\""), 12, c.version);
        const std::string path = gallery() + "/versions.vrd";
        ASSERT_TRUE(
            writeZip(path, {{"artwork.xml", text}, {"canvas.png", canvas}, {"scene_thumb.png", thumbnail}}));
        app().openArtwork(path);
        EXPECT_EQ(app().paintSize().width, c.paintSide) << c.what;
        EXPECT_EQ(app().canvasSize().width, 1920) << c.what;
        EXPECT_EQ(app().artworkVersion(), c.storedVersion) << c.what;
        EXPECT_EQ(app().artworkPath(), path) << c.what;
        // Settled before the next case writes its file anew.
        escape();
    }
}

TEST_F(Artworks, StoredViewComesBackThroughTheControls)
{
    const ofColor black(0, 0, 0, 255);
    const ofColor white(255, 255, 255, 255);
    struct Case
    {
        const char* what;
        ofColor savedBackground;
        const char* savedGlow; // as the file writes it
        bool savedPaused;
        int savedSymmetry;
        ofColor currentBackground;
        int expectedGlowPosition;
        int expectedSymmetry;
    };
    const std::vector<Case> cases = {
        {"glow 1.4 on the same background", black, "1.4", false, SQUARE, black, 7, SQUARE},
        {"paused, same background", black, "0.6", true, KALEIDO_SQUARE, black, 3, KALEIDO_SQUARE},
        {"glow 1.99 from another writer", black, "1.99", false, SQUARE, black, 9, SQUARE},
        // A background unlike the current one sets the glow for its brightness.
        {"black artwork over white", black, "1.4", false, CIRCLE, white, 5, CIRCLE},
        {"white artwork over black", white, "1.4", true, KALEIDO_HEXAGON, black, 0, KALEIDO_HEXAGON},
        // HEXAGON has no entry in the selector: the first one is chosen.
        {"stored as HEXAGON", black, "1", false, HEXAGON, black, 5, CIRCLE},
    };
    for (const Case& c : cases) {
        startArtwork({1280, 720});
        app().setBackgroundColor(c.savedBackground, false, true, false);
        if (c.savedSymmetry == HEXAGON)
            app().setSymmetryType(HEXAGON);
        else
            w().mSymmetryDropdown->selectOption(kSymmetryOption.at(c.savedSymmetry), true);
        w().mPauseToggle->setIndex(c.savedPaused ? 1 : 0);
        const std::string path = app().artworkPath();
        escape();
        std::string description = zipEntry(path, "artwork.xml");
        const std::size_t glow = description.find("glow_intensity=\"") + 16;
        description.replace(glow, description.find('"', glow) - glow, c.savedGlow);
        ASSERT_TRUE(writeZip(path, {{"artwork.xml", description},
                                    {"canvas.png", zipEntry(path, "canvas.png")},
                                    {"scene_thumb.png", zipEntry(path, "scene_thumb.png")}}));

        // Something else on screen, running, before the artwork is opened again.
        startArtwork({800, 600});
        app().setBackgroundColor(c.currentBackground, false, true, false);
        w().mGlowSlider->setValue(2);
        w().mPauseToggle->setIndex(0);
        advance(1.0);
        w().mSymmetryDropdown->selectOption(3, true);

        app().openArtwork(path);
        EXPECT_EQ(w().mGlowSlider->getValue(), c.expectedGlowPosition) << c.what;
        EXPECT_FLOAT_EQ(app().glowIntensity(), c.expectedGlowPosition / 10.0f * 2.0f) << c.what;
        EXPECT_EQ(app().symmetryType(), c.expectedSymmetry) << c.what;
        EXPECT_EQ(app().isPaused(), c.savedPaused) << c.what;
        EXPECT_EQ(app().pauseFactor(), c.savedPaused ? 0.0 : 1.0) << c.what << ": at once, no fade";
        EXPECT_EQ(app().backgroundColor(), c.savedBackground) << c.what;
        escape();
    }
}

TEST_F(Artworks, OpenedArtworkShowsItsCanvas)
{
    startArtwork({1280, 720});
    // A stroke across the middle of the window.
    pointer(MouseEvent::PRESS, 500, 405);
    for (int x = 500; x <= 800; x += 10)
        pointer(MouseEvent::MOVE, float(x), 450 + (x - 650) * 0.3f);
    pointer(MouseEvent::RELEASE, 800, 495);
    ofPixels painted;
    app().canvasFbo().readToPixels(painted);
    const std::string path = app().artworkPath();
    escape();

    startArtwork({1280, 720});
    app().openArtwork(path);
    ofPixels opened;
    app().canvasFbo().readToPixels(opened);
    ASSERT_EQ(opened.getWidth(), painted.getWidth());
    int lit = 0;
    int differing = 0;
    for (int y = 0; y < painted.getHeight(); y += 3) {
        for (int x = 0; x < painted.getWidth(); x += 3) {
            const ofColor a = painted.getColor(x, y);
            const ofColor b = opened.getColor(x, y);
            lit += a.r + a.g + a.b > 60 ? 1 : 0;
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100) << "the stroke left paint";
    EXPECT_EQ(differing, 0) << "the canvas comes back as it was saved";
}

TEST_F(Artworks, ClosingWithNothingOpenWritesNothingAndShowsTheGallery)
{
    const std::vector<std::string> before = files();
    w().mGallery->hide();
    advance(0.5);
    mDriver->key(OF_KEY_ESC);
    advance(0.5);
    EXPECT_TRUE(w().mGallery->isVisible());
    EXPECT_EQ(files(), before);
}

TEST_F(Artworks, ASaveThatFailsKeepsThePaintingView)
{
    startArtwork({1280, 720});
    const std::string path = blockArtworkFile();
    escape();
    EXPECT_EQ(toast(), "Can't save artwork");
    EXPECT_FALSE(w().mGallery->isVisible());
    EXPECT_EQ(zipEntry(path, "artwork.xml"), "") << "the file was left alone";
}

TEST_F(Artworks, CopiesTakeTheNextFreeNumber)
{
    startArtwork({1280, 720});
    const std::string original = app().artworkPath();
    escape();
    const std::string base = original.substr(0, original.size() - 4);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(original), QString::fromStdString(base + "_2.vrd")));
    w().mGallery->reload();
    const std::size_t tiles = w().mGallery->getWidgets().size();
    app().copyArtwork(original);
    EXPECT_TRUE(exists(base + "_3.vrd"));
    app().copyArtwork(base + "_3.vrd");
    EXPECT_TRUE(exists(base + "_4.vrd"));
    EXPECT_EQ(w().mGallery->getWidgets().size(), tiles + 2) << "the gallery was reloaded";

    app().copyArtwork(gallery() + "/missing.vrd");
    EXPECT_EQ(toast(), "Can't copy artwork");
}

TEST_F(Artworks, DeletingTheOpenArtworkKeepsItDeletedAtExit)
{
    startArtwork({1280, 720});
    const std::string path = app().artworkPath();
    escape();
    ASSERT_TRUE(exists(path));
    // The delete button of the first tile, the newest: a tap through the application's hooks.
    const ofRectangle button =
        static_cast<const WidgetGalleryTile&>(*w().mGallery->getWidgets().front()).mDeleteButton->getRect();
    const float toolbar = w().mGallery->getToolbar()->getRect().height;
    click(button.getCenter().x, button.getCenter().y + toolbar + w().mGallery->getScroll());
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(app().artworkPath(), "");
    app().exit();
    EXPECT_FALSE(exists(path)) << "exit wrote the deleted artwork back";
}

TEST_F(Artworks, ExitSavesTheOpenArtwork)
{
    startArtwork({1280, 720});
    const std::string path = app().artworkPath();
    app().exit();
    EXPECT_TRUE(exists(path));
}

TEST_F(Artworks, AQuitSavesTheOpenArtworkOnceAndEnds)
{
    for (const QuitWay& way : kQuitWays) {
        mDriver->restart();
        startArtwork({1280, 720});
        const std::string path = app().artworkPath();
        detail::takeExitRequest();
        way.quit(app());
        EXPECT_TRUE(detail::takeExitRequest()) << way.name << ": the program goes on";
        EXPECT_NE(zipEntry(path, "artwork.xml"), "") << way.name << ": not saved";
        const ino_t saved = inode_of(path);
        app().exit();
        EXPECT_EQ(inode_of(path), saved) << way.name << ": the exit saved it again";
    }
}

// A quit whose save fails stays with the painting and its toast; once the toast has gone a quit
// tries the save again, and a quit while it shows leaves the file as it is.
TEST_F(Artworks, AQuitWhoseSaveFailsStaysUntilAskedAgainWhileTheToastShows)
{
    for (const QuitWay& way : kQuitWays) {
        mDriver->restart();
        startArtwork({1280, 720});
        const std::string path = blockArtworkFile();
        detail::takeExitRequest();
        for (const double wait : {0.0, 6.0}) {
            advance(wait);
            way.quit(app());
            EXPECT_FALSE(detail::takeExitRequest())
                << way.name << " after " << wait << " s: the program ended";
            EXPECT_EQ(toast(), "Can't save artwork") << way.name;
            EXPECT_FALSE(w().mGallery->isVisible()) << way.name;
            EXPECT_EQ(app().artworkPath(), path) << way.name;
        }
        advance(1.0);
        way.quit(app());
        EXPECT_TRUE(detail::takeExitRequest()) << way.name << ": a second quit while the toast shows";
        app().exit();
        EXPECT_TRUE(stillBlocked(path)) << way.name;
    }
}

// After a signal nobody is left to ask: a painting whose own file cannot take it is kept in the
// state folder.
TEST_F(Artworks, AnExitThatCannotSaveTheArtworkKeepsItInTheStateFolder)
{
    startArtwork({1280, 720});
    const std::string path = blockArtworkFile();
    app().exit();
    const std::string copy =
        (get_data_path() + "/prefs/").toStdString() + std::filesystem::path(path).filename().string();
    EXPECT_EQ(zipEntryNames(copy),
              (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}));
    EXPECT_TRUE(stillBlocked(path));
}

// Opening an artwork whose canvas cannot be had (here: memory runs out) leaves the small
// stand-in canvas, which must never be saved over that artwork or the one open before: that
// one was saved whole before the open began.
TEST_F(Artworks, AFailedCanvasOnOpenForgetsTheArtwork)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "AddressSanitizer stops the program where an allocation fails under the address-space limit";
#endif
    startArtwork({1280, 720});
    const std::string before = app().artworkPath();
    escape();
    // A description of a 12000 x 12000 scene: small on disk, far more than the limit below.
    std::string description = zipEntry(before, "artwork.xml");
    description.replace(description.find("width=\"1280\" height=\"720\""), 25,
                        "width=\"12000\" height=\"12000\"");
    const std::string huge = gallery() + "/huge.vrd";
    ASSERT_TRUE(writeZip(huge, {{"artwork.xml", description},
                                {"canvas.png", zipEntry(before, "canvas.png")},
                                {"scene_thumb.png", zipEntry(before, "scene_thumb.png")}}));
    const std::string beforeDescription = zipEntry(before, "artwork.xml");
    app().openArtwork(before);

    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    std::ifstream status("/proc/self/status");
    std::string line;
    long sizeKb = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            sizeKb = std::stol(line.substr(7));
    const rlimit tight{rlim_t(sizeKb + 300 * 1024) * 1024, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    app().openArtwork(huge);
    setrlimit(RLIMIT_AS, &saved);

    EXPECT_EQ(toast(), "Can't open artwork");
    EXPECT_EQ(app().artworkPath(), "");
    app().exit();
    EXPECT_EQ(zipEntry(before, "artwork.xml"), beforeDescription) << "the artwork open before keeps its size";
    EXPECT_EQ(zipEntry(huge, "artwork.xml"), description);
}

} // namespace

// Quick clicks, as a mouse user gives them, while a screen is on its way out: each lands on what
// shows next, and only one artwork is begun.
class QuickClicks : public Artworks
{
protected:
    std::map<std::string, QByteArray> contents() const
    {
        std::map<std::string, QByteArray> result;
        for (const std::string& name : files()) {
            QFile file(QString::fromStdString(gallery() + "/" + name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            result[name] = file.readAll();
        }
        return result;
    }
    // A point of the gallery's content rectangle, in the window.
    ofVec2f onGallery(const ofRectangle& rect)
    {
        const WidgetGallery& gallery = *w().mGallery;
        return {rect.getCenter().x,
                rect.getCenter().y + gallery.getToolbar()->getRect().height + gallery.getScroll()};
    }
    const WidgetGalleryTile& tile(int index)
    {
        return static_cast<const WidgetGalleryTile&>(*w().mGallery->getWidgets().at(index));
    }
    // Left of the corner buttons.
    ofVec2f onPicture(int index)
    {
        ofRectangle rect = tile(index).getRect();
        rect.width *= 0.5f;
        return onGallery(rect);
    }
    std::string pathOf(int index) { return tile(index).getName().substr(std::string("GalleryTile_").size()); }
};

// A tap on a tile opens it and the gallery fades out; a second input before the fade ends goes
// to the painting just opened, never to the gallery's tiles or buttons.
TEST_F(QuickClicks, ASecondInputDuringTheGallerysFadeGoesToThePainting)
{
    const struct
    {
        const char* what;
        std::function<void()> second;
        bool stillOpen;
    } cases[] = {
        {"a tap on another tile", [this] { mDriver->click(onPicture(1)); }, true},
        {"a tap on the same tile", [this] { mDriver->click(onPicture(0)); }, true},
        {"a tap on a tile's delete button",
         [this] { mDriver->click(onGallery(tile(1).mDeleteButton->getRect())); }, true},
        {"a tap on a tile's duplicate button",
         [this] { mDriver->click(onGallery(tile(1).mDuplicateButton->getRect())); }, true},
        {"a tap on New",
         [this] {
             const ofPoint button = uitest::centre_of(*w().mGallery->getToolbar()->mNewButton);
             mDriver->click({button.x, button.y});
         },
         true},
        // Esc over the painting closes it rather than quit.
        {"Esc", [this] { mDriver->key(OF_KEY_ESC); }, false},
    };
    for (const auto& c : cases) {
        const std::map<std::string, QByteArray> before = contents();
        const std::string opened = pathOf(0);
        mDriver->click(onPicture(0));
        ASSERT_EQ(app().artworkPath(), opened) << c.what;
        c.second();
        EXPECT_FALSE(detail::takeExitRequest()) << c.what;
        EXPECT_EQ(app().artworkPath(), c.stillOpen ? opened : "") << c.what;
        EXPECT_FALSE(w().mNewArtworkLayer->isVisible()) << c.what;
        advance(0.5);
        EXPECT_EQ(w().mGallery->isVisible(), !c.stillOpen) << c.what;
        if (c.stillOpen) {
            escape();
        }
        std::map<std::string, QByteArray> after = contents();
        after.erase(std::filesystem::path(opened).filename().string());
        std::map<std::string, QByteArray> others = before;
        others.erase(std::filesystem::path(opened).filename().string());
        EXPECT_EQ(after, others) << c.what << ": only the opened artwork is written";
    }
}

// A double click on a size: the first click makes the artwork, the second lands on its painting.
// Exactly one new file, which the painting goes into; the others stay as they were.
TEST_F(QuickClicks, ADoubleClickOnASizeMakesOneArtwork)
{
    for (std::size_t row = 0; row < kCanvasPresetKeys.size(); ++row) {
        const std::map<std::string, QByteArray> before = contents();
        const ofPoint button = uitest::centre_of(*w().mGallery->getToolbar()->mNewButton);
        mDriver->click({button.x, button.y});
        ASSERT_TRUE(w().mNewArtworkLayer->isVisible()) << "row " << row;
        const ofPoint point = uitest::centre_of(*w().mNewArtworkLayer->getWidgets().at(2 * row));
        mDriver->click({point.x, point.y});
        mDriver->click({point.x, point.y});
        const std::string created = app().artworkPath();
        advance(0.5);
        mDriver->stroke(20, [](int i) { return ofVec2f(500.0f + 10.0f * i, 400.0f + 5.0f * i); });
        escape();

        const std::map<std::string, QByteArray> after = contents();
        std::vector<std::string> added;
        for (const auto& [name, bytes] : after) {
            if (!before.count(name))
                added.push_back(name);
            else
                EXPECT_EQ(bytes, before.at(name)) << "row " << row << ": " << name << " changed";
            EXPECT_FALSE(bytes.isEmpty()) << "row " << row << ": " << name << " is empty";
        }
        ASSERT_EQ(added.size(), 1u) << "row " << row;
        EXPECT_EQ(gallery() + "/" + added[0], created) << "row " << row;
    }
}

// New or open while an artwork is open settles it first as Esc does: saved whole, never left as
// its empty claimed file. While its save fails it stays open and nothing else begins.
TEST_F(Artworks, CreateOrOpenWhileAnArtworkIsOpenSettlesItFirst)
{
    const struct
    {
        const char* what;
        std::function<void(ofApp&, const std::string& example)> begin;
    } ways[] = {
        {"create",
         [](ofApp& app, const std::string&) {
             app.createArtwork({1280, 720});
         }},
        {"open", [](ofApp& app, const std::string& example) { app.openArtwork(example); }},
    };
    const std::string example = gallery() + "/" + files().front();
    for (const auto& way : ways) {
        startArtwork({1920, 1080});
        const std::string first = app().artworkPath();
        ASSERT_EQ(std::filesystem::file_size(first), 0u) << way.what;
        way.begin(app(), example);
        EXPECT_NE(app().artworkPath(), first) << way.what;
        EXPECT_EQ(zipEntryNames(first),
                  (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}))
            << way.what << ": the artwork open before is saved whole";
        escape();

        startArtwork({1920, 1080});
        const std::vector<std::string> names = files();
        const std::string blocked = blockArtworkFile();
        way.begin(app(), example);
        EXPECT_EQ(app().artworkPath(), blocked) << way.what << ": an artwork that cannot be saved stays open";
        EXPECT_EQ(toast(), "Can't save artwork") << way.what;
        EXPECT_TRUE(stillBlocked(blocked)) << way.what;
        EXPECT_EQ(files(), names) << way.what << ": nothing new begins";
        QFile::remove(QString::fromStdString(blocked));
        escape();
    }
}
