#pragma once
// Conversions of one colour byte between straight and premultiplied alpha.
// Rounding adds 0.5 and truncates toward zero; no result leaves 0..255.

// c * (a / 255) rounded, never above a: the premultiplied byte.
inline unsigned char premultiply_channel(unsigned char c, unsigned char a)
{
    const float v = c * (a / 255.0f) + 0.5f;
    return v >= a ? a : static_cast<unsigned char>(v);
}

// c * (255 / a) rounded and limited to 255, for a > 0. The quotient comes
// first and in double precision, so that halves such as 1 * 255 / 2 round up.
inline unsigned char unpremultiply_channel(unsigned char c, unsigned char a)
{
    const double v = c * (255.0 / a) + 0.5;
    return v >= 255.0 ? 255 : static_cast<unsigned char>(v);
}

// c * (255 / a) truncated and limited to 255; 0 when a is 0.
inline unsigned char unpremultiply_channel_truncated(unsigned char c, unsigned char a)
{
    if (a == 0)
        return 0;
    const double v = c * (255.0 / a);
    return v >= 255.0 ? 255 : static_cast<unsigned char>(v);
}
