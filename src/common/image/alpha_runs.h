#pragma once
// Premultiplying and unpremultiplying runs of BGRA pixels, four or eight at a time.
// Every colour byte comes out as premultiply_channel or unpremultiply_channel
// (alpha.h) gives it; the alpha bytes stay as they are.

namespace detail {

// Each colour byte c becomes premultiply_channel(c, a).
void premultiply_pixels(unsigned char* bgra, int count);

// Each colour byte c of a pixel with a > 0 becomes unpremultiply_channel(c, a);
// pixels with a = 0 stay as they are.
void unpremultiply_pixels(unsigned char* bgra, int count);

} // namespace detail
