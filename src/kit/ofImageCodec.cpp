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

// FreeImage keeps colour in blue, green, red order on this platform.
void swapRedBlue(unsigned char* data, std::size_t bytes, int channels)
{
    if (channels < 3 || FI_RGBA_RED != 2)
        return;
    for (std::size_t i = 0; i + 2 < bytes; i += static_cast<std::size_t>(channels))
        std::swap(data[i], data[i + 2]);
}

int channelsToKeep(FIBITMAP* bitmap)
{
    const FREE_IMAGE_COLOR_TYPE colorType = FreeImage_GetColorType(bitmap);
    if (colorType == FIC_RGBALPHA || FreeImage_IsTransparent(bitmap))
        return 4;
    if (colorType == FIC_MINISBLACK)
        return 1;
    return 3;
}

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
    if (size == 0 || size > 0xFFFFFFFFu) {
        errorMessage = "no image data";
        return false;
    }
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
    Bitmap converted = convertTo(decoded.get(), channels);
    if (!converted) {
        errorMessage = "the image cannot be converted to 8-bit channels";
        return false;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(converted.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(converted.get()));
    ofPixels result;
    result.allocate(width, height, channels);
    FreeImage_ConvertToRawBits(result.getData(), converted.get(), width * channels,
                               static_cast<unsigned>(channels * 8), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                               FI_RGBA_BLUE_MASK, TRUE);
    swapRedBlue(result.getData(), result.size(), channels);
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
    int channels = pixels.getNumChannels();
    std::vector<unsigned char> bytes(pixels.getData(), pixels.getData() + pixels.size());
    if (format == ImageFileFormat::Jpeg && channels == 4) { // JPEG has no alpha
        std::vector<unsigned char> rgb;
        rgb.reserve(bytes.size() / 4 * 3);
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            rgb.insert(rgb.end(), {bytes[i], bytes[i + 1], bytes[i + 2]});
        bytes.swap(rgb);
        channels = 3;
    }
    swapRedBlue(bytes.data(), bytes.size(), channels);
    Bitmap bitmap(FreeImage_ConvertFromRawBits(
        bytes.data(), pixels.getWidth(), pixels.getHeight(), pixels.getWidth() * channels,
        static_cast<unsigned>(channels * 8), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE));
    if (!bitmap) {
        errorMessage = "cannot build the image to encode";
        return false;
    }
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
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || size == 0) {
        errorMessage = "the encoder produced nothing";
        return false;
    }
    out.assign(data, data + size);
    return true;
}

ImageFileFormat formatForFileName(const std::string& path)
{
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
