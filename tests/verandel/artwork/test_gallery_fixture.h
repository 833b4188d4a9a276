#pragma once
// What the gallery tests share: the interface scale, wheel events, and artwork files
// written with the real writer.
#include "kit/ofColor.h"
#include "kit/ofRectangle.h"
#include "verandel/gui/MouseEvent.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace gallerytest {

// Opens the toolkit tests' window on first use and sets the interface scale.
void prepare(float scale = 1.0f);

MouseEvent wheel(float scrollY);

// A small artwork of the given scene size whose scene and canvas are one colour.
// False when the writer refused.
bool write_artwork(const std::string& path, int width, int height,
                   const ofColor& colour = ofColor(200, 40, 90));

// Writes bytes to a file as they are.
void write_bytes(const std::string& path, const std::string& bytes);

std::string output_folder(const std::string& name);

} // namespace gallerytest

// Rectangles print as (x, y, width, height) in failures.
inline void PrintTo(const ofRectangle& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
