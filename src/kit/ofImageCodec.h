#pragma once
// Image files in memory through FreeImage: any format it reads in, PNG (or
// JPEG, BMP) out. Safe to call from any thread; touches no OpenGL.
#include "kit/ofPixels.h"

#include <string>
#include <vector>

namespace detail {

enum class ImageFileFormat
{
    Png,
    Jpeg,
    Bmp
};

// Decodes to 8-bit grey, RGB or RGBA; false (with the reason in
// errorMessage) for data that is no image it can read.
bool decodeImage(const unsigned char* data, std::size_t size, ofPixels& pixels, std::string& errorMessage);
bool encodeImage(const ofPixels& pixels, ImageFileFormat format, bool bestQuality,
                 std::vector<unsigned char>& out, std::string& errorMessage);
// The format a file name asks for; PNG when the extension names none we write.
ImageFileFormat formatForFileName(const std::string& path);

} // namespace detail
