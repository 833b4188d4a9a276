// Reload cost of the gallery: 100 artworks of the new-artwork screen's fixed sizes (20 of
// each), listed and their thumbnails decoded into tiles, against galleries of one size each.
// The figure to watch is milliseconds per artwork, which should not grow with the canvas
// size: only the thumbnail is read, so it follows the thumbnail's area (512 px on the longer
// side). Prints a table; asserts nothing.
#include "kit/ofAppRunner.h"
#include "kit/ofPixels.h"
#include "verandel/UIMetrics.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/gui/GUIManager.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SizeRow
{
    const char* name;
    int width;
    int height;
};
constexpr SizeRow kSizes[] = {
    {"HD", 1280, 720},         {"Full HD", 1920, 1080}, {"3K 4:3", 3072, 2304},
    {"3K Square", 3072, 3072}, {"4K 16:9", 4096, 2160},
};
constexpr int kCopiesPerSize = 20;
constexpr int kRuns = 5;

// Rings of colour, so the images compress like paintings rather than flat fills.
ofPixels rings(int width, int height)
{
    ofPixels pixels;
    pixels.allocate(width, height, OF_IMAGE_COLOR);
    unsigned char* p = pixels.getData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - width * 0.5, y - height * 0.5);
            *p++ = static_cast<unsigned char>(127 + 127 * std::sin(r * 0.05));
            *p++ = static_cast<unsigned char>(127 + 127 * std::sin(r * 0.031 + x * 0.01));
            *p++ = static_cast<unsigned char>(127 + 127 * std::cos(r * 0.023 + y * 0.013));
        }
    }
    return pixels;
}

// Writes one artwork of the size as the program would (paint canvas 1.5 x the shorter
// side, at most 2400) and copies it `copies` times into the folder.
void fill(const std::string& folder, const SizeRow& size, int copies)
{
    const int paint = std::min(static_cast<int>(std::min(size.width, size.height) * 1.5), 2400);
    const std::string first = folder + "/" + size.name + "_0.vrd";
    ArtworkInfo info;
    info.version = 0;
    ArtworkSerializer().saveArtworkFile(rings(size.width, size.height), rings(paint, paint), info, first);
    for (int i = 1; i < copies; ++i)
        std::filesystem::copy_file(first, folder + "/" + size.name + "_" + std::to_string(i) + ".vrd");
}

// The best of a few reloads, in milliseconds per artwork.
double reload_ms_per_artwork(WidgetGallery& gallery)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        gallery.reload();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
    }
    return best / std::max<std::size_t>(gallery.getWidgets().size(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 1300;
    settings.height = 900;
    const auto window = ofCreateWindow(settings);
    UIMetrics::instance().mScale = 1.0f;
    UIMetrics::instance().recompute();

    QTemporaryDir mixed;
    std::printf("%-10s %12s %10s %10s %14s\n", "size", "canvas", "thumbnail", "artworks", "ms/artwork");
    for (const SizeRow& size : kSizes) {
        QTemporaryDir single;
        fill(single.path().toStdString(), size, kCopiesPerSize);
        fill(mixed.path().toStdString(), size, kCopiesPerSize);
        GUIManager manager;
        WidgetGallery gallery(&manager, nullptr, single.path().toStdString());
        int thumbW = 0;
        int thumbH = 0;
        artwork_thumbnail_size(size.width, size.height, thumbW, thumbH);
        const std::string canvas = std::to_string(size.width) + "x" + std::to_string(size.height);
        const std::string thumbnail = std::to_string(thumbW) + "x" + std::to_string(thumbH);
        std::printf("%-10s %12s %10s %10zu %14.3f\n", size.name, canvas.c_str(), thumbnail.c_str(),
                    gallery.getWidgets().size(), reload_ms_per_artwork(gallery));
    }
    GUIManager manager;
    WidgetGallery gallery(&manager, nullptr, mixed.path().toStdString());
    std::printf("%-10s %12s %10s %10zu %14.3f\n", "mixed", "all five", "", gallery.getWidgets().size(),
                reload_ms_per_artwork(gallery));
    return 0;
}
