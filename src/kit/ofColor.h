#pragma once

#include <iosfwd>

// An 8-bit RGBA colour; the default is opaque white. Hue, saturation and brightness
// all run 0 to 255 (a hue of 255 is a full turn, the same as 0); brightness is the
// largest channel. Every conversion rounds to the nearest value, so a colour made
// from hue, saturation and brightness gives the same three back.
class ofColor
{
public:
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;

    ofColor() = default;
    // Channel values are clamped to 0 to 255 and truncated.
    ofColor(float red, float green, float blue, float alpha = 255.0f);
    explicit ofColor(float gray, float alpha = 255.0f) : ofColor(gray, gray, gray, alpha) {}
    ofColor(const ofColor& color, float alpha) : ofColor(color.r, color.g, color.b, alpha) {}

    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255.0f);

    void set(float red, float green, float blue, float alpha = 255.0f)
    {
        *this = ofColor(red, green, blue, alpha);
    }
    void setHsb(float hue, float saturation, float brightness, float alpha = 255.0f)
    {
        *this = fromHsb(hue, saturation, brightness, alpha);
    }

    // 0 for greys.
    float getHue() const;
    float getSaturation() const;
    float getBrightness() const;
    void getHsb(float& hue, float& saturation, float& brightness) const;

    // 255 minus each of r, g and b; alpha is kept.
    ofColor getInverted() const;

    // Adds r, g and b with saturation at 255 and keeps this colour's alpha.
    ofColor operator+(const ofColor& c) const;

    bool operator==(const ofColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor& c) const { return !(*this == c); }
};

// Text form "r, g, b, a". Reading takes four integers, each but the last followed by
// one separator character; a text that is not such a colour sets the stream's fail bit
// and leaves the colour unchanged.
std::ostream& operator<<(std::ostream& out, const ofColor& c);
std::istream& operator>>(std::istream& in, ofColor& c);
