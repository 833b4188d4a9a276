/*
 * Sets up the gallery tests: prepare opens the shared window and applies an interface scale, wheel
 * builds a scroll event, and write_artwork saves a real artwork file through ArtworkSerializer.
 * The scale goes into the UIMetrics singleton, so it stays in force for later tests until prepare
 * is called again.
 */
#include "test_gallery_fixture.h"

#include "test_gl_canvas.h"

#include "kit/ofPixels.h"
#include "verandel/UIMetrics.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace gallerytest {
namespace {

ofPixels filled(int width, int height, const ofColor& colour)
{
    ofPixels pixels;
    pixels.allocate(width, height, OF_IMAGE_COLOR);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.setColor(x, y, colour);
        }
    }
    return pixels;
}

} // namespace

void prepare(float scale)
{
    guitest::ensureWindow();
    UIMetrics& metrics = UIMetrics::instance();
    // recompute has to follow the change so values derived from the scale use the new one.
    metrics.mScale = scale;
    metrics.recompute();
}

MouseEvent wheel(float scrollY)
{
    MouseEvent e;
    e.type = MouseEvent::SCROLL;
    e.scrollY = scrollY;
    return e;
}

bool write_artwork(const std::string& path, int width, int height, const ofColor& colour)
{
    // The second image is square with the smaller side: a 300 x 200 scene gives 200 x 200.
    const int side = std::min(width, height);
    ArtworkInfo info;
    info.version = 0;
    return ArtworkSerializer().saveArtworkFile(filled(width, height, colour), filled(side, side, colour),
                                               info, path);
}

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string output_folder(const std::string& name)
{
    const std::string folder = std::string(VERANDEL_TEST_OUTPUT_DIR) + "/" + name;
    // create_directories leaves an existing folder as it is, so repeated calls with one name are
    // harmless.
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace gallerytest
