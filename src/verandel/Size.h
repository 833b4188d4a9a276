#pragma once

namespace bw {

// A canvas size in pixels.
struct Size
{
    int width = 0;
    int height = 0;
};

} // namespace bw
