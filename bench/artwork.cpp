// Artwork files against plain libpng: for each new-artwork preset size, the save (canvas PNG,
// thumbnail scaled from the scene, archive) and the open of the canvas, beside libpng + zlib
// encoding and decoding the same pixels at the same compression level in the same run; then a
// thumbnail-only listing of 50 artworks of each size. Prints milliseconds and ratios; asserts
// nothing. The goals: save and open within 1.15 x of plain libpng, and a listing whose cost
// does not grow with the canvas size.
#include "kit/ofPixels.h"
#include "verandel/CanvasLayout.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/NewArtworkScreen.h"

#include <png.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The new-artwork screen's fixed sizes; the first two rows follow the screen.
constexpr const char* kPresetKeys[] = {"hd720", "hd1080", "3k", "3k_sq", "4k"};
constexpr int kRuns = 5;
constexpr int kListed = 50;

// A painting-like picture: a dark ground crossed by bright, soft-edged bands of colour.
ofPixels painting(int width, int height)
{
    ofPixels pixels;
    pixels.allocate(width, height, 3);
    unsigned char* p = pixels.getData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double a = std::atan2(y - height * 0.5, x - width * 0.5);
            const double r = std::hypot(x - width * 0.5, y - height * 0.5) / std::min(width, height);
            const double band = std::sin(r * 40.0 + 3.0 * std::sin(a * 6.0));
            const double light = band > 0.6 ? (band - 0.6) * 2.5 : 0.0;
            *p++ = static_cast<unsigned char>(255 * light * (0.5 + 0.5 * std::sin(a * 3.0)));
            *p++ = static_cast<unsigned char>(200 * light * r);
            *p++ = static_cast<unsigned char>(255 * light);
        }
    }
    return pixels;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// libpng with zlib's default level 6 and libpng's adaptive filters, as the kit's encoder uses.
std::vector<unsigned char> libpngEncode(const ofPixels& pixels)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, pixels.getWidth(), pixels.getHeight(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = std::size_t(pixels.getWidth()) * 3;
    for (int y = 0; y < pixels.getHeight(); ++y)
        png_write_row(png, pixels.getData() + stride * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct ReadCursor
{
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cursor->at + length > cursor->bytes->size())
        png_error(png, "read past the end");
    std::copy_n(cursor->bytes->data() + cursor->at, length, data);
    cursor->at += length;
}

ofPixels libpngDecode(const std::vector<unsigned char>& bytes)
{
    ofPixels pixels;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    ReadCursor cursor{&bytes, 0};
    png_set_read_fn(png, &cursor, readBytes);
    png_read_info(png, info);
    pixels.allocate(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)), 3);
    const std::size_t stride = std::size_t(pixels.getWidth()) * 3;
    for (int y = 0; y < pixels.getHeight(); ++y)
        png_read_row(png, pixels.getData() + stride * y, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

// The best of kRuns, in milliseconds.
double bestMs(const std::function<void()>& work)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main()
{
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    std::printf(
        "Save and open of one artwork (best of %d), against libpng + zlib level 6 on the same pixels\n",
        kRuns);
    std::printf("%-10s %11s %7s | %9s %9s %6s | %9s %9s %6s | %10s\n", "preset", "scene", "paint", "save ms",
                "png ms", "ratio", "open ms", "png ms", "ratio", "list ms/art");
    const auto presets = canvas_size_presets(1920, 1080);
    for (const char* key : kPresetKeys) {
        const CanvasSizePreset& preset = presets.at(key);
        const bw::Size scene{preset.width, preset.height};
        const int side = place_paint_canvas(scene, false).side;
        const ofPixels scenePixels = painting(preset.width, preset.height);
        const ofPixels canvasPixels = painting(side, side);
        const std::string path = root + "/" + key + ".vrd";
        ArtworkInfo info;
        info.version = 0;

        const double saveMs = bestMs([&] {
            std::filesystem::remove(path);
            ArtworkSerializer().saveArtworkFile(scenePixels, canvasPixels, info, path);
        });
        // The same images through libpng: the canvas, and the scene scaled to the thumbnail.
        int thumbW = 0;
        int thumbH = 0;
        artwork_thumbnail_size(preset.width, preset.height, thumbW, thumbH);
        ofPixels thumbnail = scenePixels;
        thumbnail.resize(thumbW, thumbH);
        std::vector<unsigned char> canvasPng;
        const double pngSaveMs = bestMs([&] {
            canvasPng = libpngEncode(canvasPixels);
            libpngEncode(thumbnail);
        });

        bool opened = false;
        const double openMs =
            bestMs([&] { opened = ArtworkFile(ArtworkSerializer(), path, ARTWORK_LOAD_CANVAS).loaded; });
        const double pngOpenMs = bestMs([&] { libpngDecode(canvasPng); });

        // A folder of 50 copies listed by thumbnails, as the gallery reads it.
        const std::string listFolder = root + "/" + key;
        std::filesystem::create_directory(listFolder);
        for (int i = 0; i < kListed; ++i)
            std::filesystem::copy_file(path, listFolder + "/" + std::to_string(i) + ".vrd");
        const double listMs = bestMs([&] {
            for (const auto& entry : std::filesystem::directory_iterator(listFolder))
                ArtworkFile(ArtworkSerializer(), entry.path().string(), ARTWORK_LOAD_THUMBNAIL);
        });

        std::printf("%-10s %5d x %4d %7d | %9.1f %9.1f %6.2f | %9.1f %9.1f %6.2f | %10.2f%s\n",
                    preset.label.c_str(), preset.width, preset.height, side, saveMs, pngSaveMs,
                    saveMs / pngSaveMs, openMs, pngOpenMs, openMs / pngOpenMs, listMs / kListed,
                    opened ? "" : "  (open failed)");
    }
    std::printf(
        "save: canvas PNG + thumbnail scaled from the scene + archive; png: the canvas and the scaled\n"
        "thumbnail encoded by libpng. open: the canvas decoded from the archive; png: libpng decoding\n"
        "the same canvas. list: thumbnail-only opens of %d artworks, per artwork.\n",
        kListed);
    return 0;
}
