// Artworks through the real application object: new, save, close, open, copy and delete as the
// gallery and the keys drive them.
#include "../artwork/test_artwork_support.h"
#include "app_fixture.h"
#include "common/qt/folders.h"
#include "kit/ofEvents.h"
#include "verandel/SettingsFile.h"
#include "verandel/SymmetryType.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/NewArtworkScreen.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/artwork/WidgetGalleryTile.h"
#include "verandel/gui/GUIManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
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
    // A file stands where the gallery folder was: nothing can be created in it, not even by
    // root, so the open artwork's save fails. The artwork's path.
    std::string blockGallery()
    {
        const QString folder = QString::fromStdString(gallery());
        EXPECT_TRUE(QDir().rename(folder, folder + ".away"));
        QFile blocker(folder);
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write(kNotAnArchive);
        return app().artworkPath();
    }
    // Whether the file still stands as blockGallery left it.
    bool stillBlocked() const
    {
        QFile file(QString::fromStdString(gallery()));
        return file.open(QIODevice::ReadOnly) && file.readAll() == kNotAnArchive;
    }
    void unblockGallery()
    {
        const QString folder = QString::fromStdString(gallery());
        EXPECT_TRUE(QFile::remove(folder));
        EXPECT_TRUE(QDir().rename(folder + ".away", folder));
    }
    // The copy of the artwork that an exit kept in the state folder.
    std::string keptCopy(const std::string& path) const
    {
        return (get_data_path() + "/prefs/").toStdString() + std::filesystem::path(path).filename().string();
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
    blockGallery();
    app().createArtwork({1280, 720});
    advance(0.5);
    EXPECT_EQ(toast(), "Can't create artwork");
    EXPECT_TRUE(w().mGallery->isVisible());
    EXPECT_EQ(app().artworkPath(), "");
    unblockGallery();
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
    blockGallery();
    escape();
    EXPECT_EQ(toast(), "Can't save artwork");
    EXPECT_FALSE(w().mGallery->isVisible());
    EXPECT_TRUE(stillBlocked());
    unblockGallery();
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

// The painting comes first: the time an end signal leaves goes to it before the small files.
TEST_F(Artworks, ExitSavesTheOpenArtworkBeforeTheStateAndTheSettings)
{
    // The window keys go only into a settings file that holds the projects folder.
    std::filesystem::create_directories(std::filesystem::path(SettingsFile::defaultPath()).parent_path());
    std::ofstream(SettingsFile::defaultPath())
        << "<gallery_path>" << QDir::homePath().toStdString() << "/Pictures/Verandel</gallery_path>\n";
    startArtwork({1280, 720});
    const std::string path = app().artworkPath();
    app().exit();
    EXPECT_EQ(zipEntryNames(path),
              (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}));
    for (const std::string& later :
         {(get_data_path() + "/prefs/preferences.txt").toStdString(), SettingsFile::defaultPath()}) {
        ASSERT_TRUE(exists(later)) << later << " was not written at exit";
        EXPECT_LE(std::filesystem::last_write_time(path), std::filesystem::last_write_time(later))
            << later << " was written before the painting";
    }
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

// Another writer (another copy of the program, a sync tool, a hand) acts on the open artwork's file
// after this program read or last wrote it: the save replaces nothing, the painting goes beside it
// as the next copy, a toast names that, and the artwork goes on as the copy.
TEST_F(Artworks, ASaveNeverReplacesAVersionItDidNotWrite)
{
    const std::vector<char> theirs = [] {
        artwork_test::Folder folder;
        const std::string path = folder.path("theirs.vrd");
        EXPECT_TRUE(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(32, 18),
                                                        artwork_test::noisePixels(18, 18),
                                                        artwork_test::sampleInfo(), path));
        return artwork_test::readFile(path);
    }();
    enum Left
    {
        Ours,   // nobody acted: the save goes into the file
        Theirs, // the file holds the other writer's version
        Gone,
    };
    const struct
    {
        const char* what;
        std::function<void(const std::string&)> act;
        Left left;
    } writers[] = {
        {"nobody", [](const std::string&) {}, Ours},
        {"another save renamed over it",
         [&](const std::string& path) {
             artwork_test::writeFile(path + ".other", theirs);
             ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
         },
         Theirs},
        {"written in place", [&](const std::string& path) { artwork_test::writeFile(path, theirs); }, Theirs},
        // Its name is free again, and may take the painting.
        {"removed", [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); }, Gone},
    };
    for (const auto& writer : writers) {
        for (const bool opened : {false, true}) {
            const std::string what =
                std::string(writer.what) + (opened ? ", opened artwork" : ", new artwork");
            startArtwork({1280, 720});
            const std::string path = app().artworkPath();
            ASSERT_TRUE(app().saveArtworkIfNamed()) << what;
            if (opened) {
                escape();
                app().openArtwork(path);
                ASSERT_EQ(app().artworkPath(), path) << what;
            }
            writer.act(path);
            const std::vector<std::string> before = files();
            const std::size_t added = writer.left == Ours ? 0 : 1;
            ASSERT_TRUE(app().saveArtworkIfNamed()) << what;
            const std::string copy = app().artworkPath();
            if (writer.left == Ours) {
                EXPECT_EQ(copy, path) << what;
            } else {
                EXPECT_EQ(toast(),
                          "Changed elsewhere: saved as " + std::filesystem::path(copy).filename().string())
                    << what;
            }
            EXPECT_EQ(files().size(), before.size() + added) << what << ": the painting is one new file";
            EXPECT_EQ(zipEntryNames(copy),
                      (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}))
                << what;
            if (writer.left == Theirs) {
                EXPECT_EQ(artwork_test::readFile(path), theirs) << what << ": the other version was replaced";
            }
            // The artwork goes on as the copy: the next save replaces it and makes no third file.
            const ino_t first = inode_of(copy);
            escape();
            EXPECT_NE(inode_of(copy), first) << what;
            EXPECT_EQ(files().size(), before.size() + added) << what;
        }
    }
}

// A quit whose save fails stays with the painting and its toast; once the toast has gone a quit
// tries the save again and stays again. A quit while the toast shows tries once more and ends
// either way: with the painting in its file when the cause has gone, else kept in the state folder.
TEST_F(Artworks, AQuitWhoseSaveFailsStaysUntilAskedAgainWhileTheToastShows)
{
    for (const QuitWay& way : kQuitWays) {
        for (const bool causeGone : {true, false}) {
            const std::string what =
                std::string(way.name) + (causeGone ? ", cause gone" : ", cause still there");
            mDriver->restart();
            startArtwork({1280, 720});
            const std::string path = blockGallery();
            detail::takeExitRequest();
            for (const double wait : {0.0, 6.0}) {
                advance(wait);
                way.quit(app());
                EXPECT_FALSE(detail::takeExitRequest())
                    << what << " after " << wait << " s: the program ended";
                EXPECT_EQ(toast(), "Can't save artwork") << what;
                EXPECT_FALSE(w().mGallery->isVisible()) << what;
                EXPECT_EQ(app().artworkPath(), path) << what;
            }
            advance(1.0);
            if (causeGone)
                unblockGallery();
            way.quit(app());
            EXPECT_TRUE(detail::takeExitRequest()) << what << ": a second quit while the toast shows";
            app().exit();
            if (causeGone) {
                EXPECT_EQ(zipEntryNames(path),
                          (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}))
                    << what << ": the second quit did not save";
                EXPECT_FALSE(exists(keptCopy(path))) << what;
            } else {
                EXPECT_TRUE(stillBlocked()) << what;
                EXPECT_EQ(zipEntryNames(keptCopy(path)),
                          (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}))
                    << what << ": the painting was not kept";
                unblockGallery();
                // A later case may claim the same name within the same second.
                QFile::remove(QString::fromStdString(keptCopy(path)));
            }
        }
    }
}

// After a signal nobody is left to ask: a painting whose own file cannot take it is kept in the
// state folder.
TEST_F(Artworks, AnExitThatCannotSaveTheArtworkKeepsItInTheStateFolder)
{
    startArtwork({1280, 720});
    const std::string path = blockGallery();
    app().exit();
    EXPECT_EQ(zipEntryNames(keptCopy(path)),
              (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}));
    EXPECT_TRUE(stillBlocked());
    unblockGallery();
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
        // Beyond a double click's reach of the first tap: here the two come quicker than any
        // user's, and the rest of a double click would belong to the tap that opened the tile.
        {"a tap on the same tile",
         [this] { mDriver->click(onPicture(0) + ofVec2f(2.0f * GUIManager::kDoubleClickDistance, 0.0f)); },
         true},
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

// A double click on New: the sizes show. The second click closes them by landing beside them and
// opens them again on New.
TEST_F(QuickClicks, ADoubleClickOnNewShowsTheSizes)
{
    const ofPoint button = uitest::centre_of(*w().mGallery->getToolbar()->mNewButton);
    mDriver->click({button.x, button.y});
    mDriver->click({button.x, button.y});
    advance(0.5);
    EXPECT_TRUE(w().mNewArtworkLayer->isVisible());
}

// A double click on a drop-down entry that brings another screen or a panel in: the first click
// brings it, the second reaches nothing on it and closes nothing. The gallery entry closes the
// artwork, and the tile that the gallery brings under the entry stays closed; the help, the
// credits, the colour wheels and the brush settings stay showing; the export makes one picture.
TEST_F(QuickClicks, ADoubleClickOnAnEntryThatBringsAScreenReachesNothingOnIt)
{
    const QString pictures = QString::fromStdString(app().picturesDir());
    const struct
    {
        const char* what;
        std::shared_ptr<RadioImageDropdown> PaintingWidgets::*dropdown;
        int entry;
        std::function<bool()> shows;
    } cases[] = {
        {"the background menu's colour wheel", &PaintingWidgets::mBackgroundDropdown, 4,
         [this] { return w().mBackgroundPickerLayer->takesInput(); }},
        {"the palette menu's colour wheel", &PaintingWidgets::mPaletteDropdown, 7,
         [this] { return w().mPalettePickerLayer->takesInput(); }},
        {"the brush menu's settings", &PaintingWidgets::mBrushDropdown, 5,
         [this] { return w().mBrushLayer->takesInput(); }},
        {"the overflow menu's export", &PaintingWidgets::mOverflowMenu, 0,
         [this, &pictures] {
             const QStringList made = QDir(pictures).entryList({"*.png"});
             return made.size() == 1 &&
                    w().mToastText->getText() == "Picture saved as " + made[0].toStdString();
         }},
        {"the background menu's gallery entry", &PaintingWidgets::mBackgroundDropdown, 0,
         [this] { return w().mGallery->takesInput() && !app().isArtworkOpen(); }},
        {"the overflow menu's help entry", &PaintingWidgets::mOverflowMenu, 1,
         [this] { return w().mHelpLayer->takesInput(); }},
        {"the overflow menu's info entry", &PaintingWidgets::mOverflowMenu, 2,
         [this] { return w().mCreditsLayer->takesInput(); }},
    };
    for (const auto& c : cases) {
        for (const QString& name : QDir(pictures).entryList({"*.png"})) {
            QFile::remove(pictures + "/" + name);
        }
        startArtwork({1300, 900});
        RadioImageDropdown& dropdown = *(w().*c.dropdown);
        const ofPoint face = uitest::centre_of(dropdown);
        click(face.x, face.y);
        advance(0.5);
        const ofPoint entry = uitest::centre_of(*dropdown.getOption(c.entry));
        click(entry.x, entry.y);
        click(entry.x, entry.y);
        advance(0.5);
        EXPECT_TRUE(c.shows()) << c.what;
        if (app().isArtworkOpen()) {
            // Screens and panels close with a click of their own, beyond the double click's reach.
            click(entry.x, entry.y + 100);
            advance(0.5);
            escape();
        }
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
        const std::string blocked = blockGallery();
        way.begin(app(), example);
        EXPECT_EQ(app().artworkPath(), blocked) << way.what << ": an artwork that cannot be saved stays open";
        EXPECT_EQ(toast(), "Can't save artwork") << way.what;
        EXPECT_TRUE(stillBlocked()) << way.what;
        unblockGallery();
        EXPECT_EQ(files(), names) << way.what << ": nothing new begins";
        escape();
    }
}
