#pragma once
// Text from a TrueType or OpenType font through FreeType. Glyphs are
// rasterised on first use into a texture atlas, so every character of the
// font is available. Text is drawn with its baseline at the given y, in the
// current colour and matrix.
#include "kit/ofRectangle.h"

#include <memory>
#include <string>

class ofTrueTypeFont
{
public:
    ofTrueTypeFont();
    ~ofTrueTypeFont();
    ofTrueTypeFont(ofTrueTypeFont&&) noexcept;
    ofTrueTypeFont& operator=(ofTrueTypeFont&&) noexcept;
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

    // path: a font file (relative paths below the data root) or a font
    // name such as "sans-serif" (no folder, no extension), which fontconfig
    // resolves. fontSize is in
    // points at `dpi` dots per inch; 0 means 96. Outlines are not kept
    // (nothing draws text as contours), so makeContours and simplify have
    // no effect. False, with the reason in the log, when nothing loads.
    bool load(const std::string& path, int fontSize, bool antialiased = true, bool fullCharacterSet = true,
              bool makeContours = false, float simplify = 0.3f, int dpi = 0);
    bool isLoaded() const;
    int getSize() const;
    float getLineHeight() const;

    // Measures from the glyphs' real boxes; lines break at '\n'.
    float stringWidth(const std::string& text) const;
    float stringHeight(const std::string& text) const;
    ofRectangle getStringBoundingBox(const std::string& text, float x, float y) const;
    void drawString(const std::string& text, float x, float y) const;

private:
    class Face;
    std::unique_ptr<Face> mFace;
};
