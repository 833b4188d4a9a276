/*
 * Converts between encoded image bytes and ofPixels with FreeImage, which is initialised once on
 * first use. Decoding detects the format from the bytes, keeps 1, 3 or 4 eight-bit channels, and
 * copies rows top first in R, G, B, A order. Encoding does the reverse into a bitmap built here
 * and saves it to memory as PNG, JPEG or BMP. Bitmaps and memory streams are held in unique_ptr
 * with deleters, so every early return frees them.
 */
#include "kit/ofImageCodec.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace detail {
namespace {

void initialiseFreeImage()
{
    static std::once_flag once;
    // call_once runs the initialisation a single time, even when several threads decode or encode
    // at once.
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct MemoryDeleter
{
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using Memory = std::unique_ptr<FIMEMORY, MemoryDeleter>;

// Alpha, or any transparency FreeImage reports, keeps 4 channels. Greyscale with black as the
// minimum keeps 1. Everything else, white-minimum greyscale included, becomes 3.
int channelsToKeep(FIBITMAP* bitmap)
{
    const FREE_IMAGE_COLOR_TYPE colorType = FreeImage_GetColorType(bitmap);
    if (colorType == FIC_RGBALPHA || FreeImage_IsTransparent(bitmap))
        return 4;
    if (colorType == FIC_MINISBLACK)
        return 1;
    return 3;
}

// Returns a new bitmap owned by the caller, or null on failure. Any count other than 1 or 3 gives
// 32 bits.
Bitmap convertTo(FIBITMAP* bitmap, int channels)
{
    switch (channels) {
    case 1:
        return Bitmap(FreeImage_ConvertTo8Bits(bitmap));
    case 3:
        return Bitmap(FreeImage_ConvertTo24Bits(bitmap));
    default:
        return Bitmap(FreeImage_ConvertTo32Bits(bitmap));
    }
}

} // namespace

bool decodeImage(const unsigned char* data, std::size_t size, ofPixels& pixels, std::string& errorMessage)
{
    initialiseFreeImage();
    // FreeImage takes the size as a 32-bit DWORD, so larger inputs are refused rather than
    // truncated.
    if (size == 0 || size > 0xFFFFFFFFu) {
        errorMessage = "no image data";
        return false;
    }
    // The stream reads the caller's bytes, which must stay alive until it closes when this
    // function returns.
    Memory memory(FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)));
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.get(), 0);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        errorMessage = "not an image format that can be read";
        return false;
    }
    Bitmap decoded(FreeImage_LoadFromMemory(format, memory.get(), 0));
    if (!decoded) {
        errorMessage = "the image data is damaged";
        return false;
    }
    const int channels = channelsToKeep(decoded.get());
    // An image already in the layout kept (8-bit RGB or RGBA) is read as it stands.
    Bitmap converted;
    FIBITMAP* source = decoded.get();
    // Greyscale always goes through conversion. Three or four channels are converted only when the
    // bitmap is not a standard bitmap of exactly 24 or 32 bits, such as a 48-bit RGB image or an
    // 8-bit palette image.
    if (channels == 1 || FreeImage_GetImageType(source) != FIT_BITMAP ||
        FreeImage_GetBPP(source) != static_cast<unsigned>(channels * 8)) {
        converted = convertTo(source, channels);
        source = converted.get();
    }
    // Null here means the conversion failed; the decoded bitmap is still freed by its owner.
    if (!source) {
        errorMessage = "the image cannot be converted to 8-bit channels";
        return false;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(source));
    const int height = static_cast<int>(FreeImage_GetHeight(source));
    ofPixels result;
    result.allocate(width, height, channels);
    if (channels == 1) {
        // Greyscale rows are copied in one call. TRUE puts the top row first, and the pitch equals
        // width because ofPixels rows are packed.
        FreeImage_ConvertToRawBits(result.getData(), source, width, 8, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                   FI_RGBA_BLUE_MASK, TRUE);
    } else {
        // Rows top first, channels in R, G, B(, A) order, in one pass.
        for (int y = 0; y < height; ++y) {
            const BYTE* in = FreeImage_GetScanLine(source, height - 1 - y);
            unsigned char* out = result.getData() + static_cast<std::size_t>(y) * width * channels;
            for (int x = 0; x < width; ++x, in += channels, out += channels) {
                // The FI_RGBA_* indices give the byte order of FreeImage pixels on this platform,
                // so channels are reordered as they are copied.
                out[0] = in[FI_RGBA_RED];
                out[1] = in[FI_RGBA_GREEN];
                out[2] = in[FI_RGBA_BLUE];
                if (channels == 4)
                    out[3] = in[FI_RGBA_ALPHA];
            }
        }
    }
    pixels = std::move(result);
    return true;
}

bool encodeImage(const ofPixels& pixels, ImageFileFormat format, bool bestQuality,
                 std::vector<unsigned char>& out, std::string& errorMessage)
{
    initialiseFreeImage();
    if (!pixels.isAllocated()) {
        errorMessage = "no pixels to encode";
        return false;
    }
    const int width = pixels.getWidth();
    const int height = pixels.getHeight();
    const int sourceChannels = pixels.getNumChannels();
    // JPEG has no alpha.
    const int channels = format == ImageFileFormat::Jpeg && sourceChannels == 4 ? 3 : sourceChannels;
    Bitmap bitmap;
    if (channels == 1) {
        bitmap.reset(FreeImage_ConvertFromRawBits(const_cast<BYTE*>(pixels.getData()), width, height, width,
                                                  8, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK,
                                                  TRUE));
    } else {
        // Straight into the bitmap's rows, bottom first, in its channel order.
        bitmap.reset(FreeImage_Allocate(width, height, channels * 8, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                        FI_RGBA_BLUE_MASK));
        // Stops at once when allocation failed; the null bitmap is reported below.
        for (int y = 0; bitmap && y < height; ++y) {
            // The source steps by sourceChannels and the target by channels. A JPEG of RGBA pixels
            // therefore reads four bytes per pixel and writes three, dropping alpha.
            const unsigned char* in = pixels.getData() + static_cast<std::size_t>(y) * width * sourceChannels;
            BYTE* out = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
            for (int x = 0; x < width; ++x, in += sourceChannels, out += channels) {
                out[FI_RGBA_RED] = in[0];
                out[FI_RGBA_GREEN] = in[1];
                out[FI_RGBA_BLUE] = in[2];
                if (channels == 4)
                    out[FI_RGBA_ALPHA] = in[3];
            }
        }
    }
    if (!bitmap) {
        errorMessage = "cannot build the image to encode";
        return false;
    }
    // PNG unless JPEG or BMP was asked for. Only JPEG uses the quality flag.
    FREE_IMAGE_FORMAT fif = FIF_PNG;
    int flags = PNG_DEFAULT;
    if (format == ImageFileFormat::Jpeg) {
        fif = FIF_JPEG;
        flags = bestQuality ? JPEG_QUALITYSUPERB : JPEG_QUALITYGOOD;
    } else if (format == ImageFileFormat::Bmp) {
        fif = FIF_BMP;
        flags = BMP_DEFAULT;
    }
    Memory memory(FreeImage_OpenMemory());
    if (!FreeImage_SaveToMemory(fif, bitmap.get(), memory.get(), flags)) {
        errorMessage = "the encoder failed";
        return false;
    }
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired bytes still belong to the memory stream, so they are copied out before the
    // stream closes on return.
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || size == 0) {
        errorMessage = "the encoder produced nothing";
        return false;
    }
    out.assign(data, data + size);
    return true;
}

ImageFileFormat formatForFileName(const std::string& path)
{
    // Only the text after the last dot counts, lowercased. For example, photo.JPG and photo.jpeg
    // both give JPEG, and a name without a dot gives PNG.
    const std::size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "jpg" || extension == "jpeg")
        return ImageFileFormat::Jpeg;
    if (extension == "bmp")
        return ImageFileFormat::Bmp;
    return ImageFileFormat::Png;
}

} // namespace detail
