/*
 * Loads a font, either from a file or from a name that fontconfig resolves, into a FreeType face
 * held by the private Face class, and draws text from a glyph atlas that fills lazily. layout
 * decodes UTF-8, applies kerning and line breaks, and asks glyph() for each code point. glyph()
 * renders a glyph with FreeType the first time it is seen and packs it into a CPU-side ofPixels
 * atlas. draw uploads that atlas to an ofTexture only when it is stale, then emits two triangles
 * per glyph. Measuring and drawing both go through layout, so either may grow the atlas.
 */
#include "kit/ofTrueTypeFont.h"

#include "kit/ofFileUtils.h"
#include "kit/ofGLObjects.h"
#include "kit/ofLog.h"
#include "kit/ofPixels.h"
#include "kit/ofRenderer.h"
#include "kit/ofTexture.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

namespace {

// Used whenever load is given a dpi of 0 or less.
constexpr int kDefaultDpi = 96;
constexpr int kAtlasWidth = 1024;
constexpr int kGlyphPadding = 1; // keeps linear filtering from bleeding neighbours in
// Larger than any font collection in use; a larger file is refused before it is read.
constexpr std::size_t kMaxFontBytes = std::size_t(256) << 20;

// The font file fontconfig picks for a name such as "sans-serif".
std::string fontFileForName(const std::string& name)
{
    // A fresh fontconfig configuration is built on each call and destroyed before returning; ""
    // here makes load report that no font was found.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return "";
    std::string file;
    // The substitutions fill in the pattern's unset properties before matching. The path is copied
    // into a std::string because the match pattern that owns it is destroyed right after.
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<char32_t> codepoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone sets the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives
        // 3 and 11110xxx gives 4; anything else gives 0, which is invalid.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        // A sequence that would run past the end of the text is invalid before any continuation
        // byte is read.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            // Each continuation byte must be 10xxxxxx and adds six bits. For "\xC3\xA9", cp starts
            // at 0xC3 & 0x1F = 0x03, and 0x03 << 6 | 0x29 gives 0xE9.
            valid = (next >> 6) == 0x2;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Only one byte is consumed, so the byte after a bad lead is examined again as a possible
        // lead.
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace

// Owns the FreeType library, the font bytes, the face, the glyph cache and the atlas for one
// loaded font; all sizes are in pixels.
class ofTrueTypeFont::Face
{
public:
    // Metrics of one rendered glyph; advance is converted from FreeType's 26.6 fixed point, so 640
    // becomes 10 pixels.
    struct Glyph
    {
        int atlasX = 0, atlasY = 0; // top left of the bitmap in the atlas
        int width = 0, height = 0;
        int left = 0, top = 0; // bitmap offset from the pen; top is above the baseline
        float advance = 0.0f;
    };
    // glyph points into mGlyphs; std::map nodes never move on insertion, so the pointer stays
    // valid while the Face lives.
    struct PlacedGlyph
    {
        const Glyph* glyph;
        float x, y; // bitmap top left
    };

    // The face is released before the library that created it; mBytes is still alive here because
    // member destruction only starts after this body.
    ~Face()
    {
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }

    // Each step needs the one before it. On failure error holds the reason and the destructor
    // frees whatever was already created.
    bool open(const std::string& file, int size, bool antialiased, int dpi, std::string& error)
    {
        if (FT_Init_FreeType(&mLibrary) != 0) {
            error = "FreeType cannot start";
            return false;
        }
        if (!ofReadFile(file, mBytes, nullptr, kMaxFontBytes)) {
            error = "cannot read " + file + ": " + std::strerror(errno);
            return false;
        }
        // FreeType reads the bytes as long as the face lives.
        if (FT_New_Memory_Face(mLibrary, reinterpret_cast<const FT_Byte*>(mBytes.data()),
                               FT_Long(mBytes.size()), 0, &mFace) != 0) {
            error = "no font in " + file;
            return false;
        }
        // The char size is in 26.6 points. For example, 12 points at 96 dpi gives a 16-pixel em,
        // since 12 × 96 / 72 = 16.
        if (FT_Set_Char_Size(mFace, 0, size * 64, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi)) !=
            0) {
            error = "the font has no size " + std::to_string(size);
            return false;
        }
        mSize = size;
        mAntialiased = antialiased;
        // The baseline-to-baseline distance, in 26.6 pixels; newlines in layout advance by it.
        mLineHeight = static_cast<float>(mFace->size->metrics.height) / 64.0f;
        // The atlas starts at 1024 × 256 RGBA, and growAtlas doubles the height from here.
        mAtlas.allocate(kAtlasWidth, 256, 4);
        return true;
    }

    int size() const { return mSize; }
    float lineHeight() const { return mLineHeight; }

    // The pen starts on the baseline at (x, y) and moves right by each advance. Each bitmap is
    // placed from the rounded pen position plus its offsets. For example, a pen at (10.6, 50) with
    // left 1 and top 9 places the bitmap at (12, 41).
    std::vector<PlacedGlyph> layout(const std::string& text, float x, float y)
    {
        std::vector<PlacedGlyph> placed;
        float penX = x;
        float penY = y;
        // Zero means there is no preceding glyph, so the first glyph of each line gets no kerning.
        FT_UInt previous = 0;
        for (const char32_t cp : codepoints(text)) {
            if (cp == '\n') {
                penX = x;
                penY += mLineHeight;
                previous = 0;
                continue;
            }
            // A code point that the font lacks gives index 0, the font's missing-glyph shape.
            const FT_UInt index = FT_Get_Char_Index(mFace, cp);
            if (previous != 0 && FT_HAS_KERNING(mFace)) {
                FT_Vector kerning{};
                FT_Get_Kerning(mFace, previous, index, FT_KERNING_DEFAULT, &kerning);
                penX += static_cast<float>(kerning.x) / 64.0f;
            }
            previous = index;
            const Glyph& g = glyph(index);
            // Glyphs with empty bitmaps, such as spaces, only advance the pen; they are neither
            // drawn nor counted in bounding boxes.
            if (g.width > 0 && g.height > 0)
                placed.push_back({&g, std::round(penX) + static_cast<float>(g.left),
                                  std::round(penY) - static_cast<float>(g.top)});
            penX += g.advance;
        }
        return placed;
    }

    void draw(const std::vector<PlacedGlyph>& placed)
    {
        // Without a current GL context nothing is uploaded or drawn, and the atlas stays marked
        // stale for a later draw.
        if (placed.empty() || !detail::isGLContextCurrent())
            return;
        if (mAtlasStale || !mAtlasTexture.isAllocated()) {
            // loadData uploads in place when the size is unchanged and reallocates after growAtlas
            // has changed the height.
            mAtlasTexture.loadData(mAtlas);
            mAtlasStale = false;
        }
        // The UVs divide by the current atlas size. For example, a glyph at atlasX 1 with width 10
        // gets u0 = 1/1024 and u1 = 11/1024.
        const float w = static_cast<float>(mAtlas.getWidth());
        const float h = static_cast<float>(mAtlas.getHeight());
        std::vector<detail::Vertex> vertices;
        vertices.reserve(placed.size() * 6);
        for (const PlacedGlyph& p : placed) {
            const Glyph& g = *p.glyph;
            const float x1 = p.x + static_cast<float>(g.width);
            const float y1 = p.y + static_cast<float>(g.height);
            const float u0 = static_cast<float>(g.atlasX) / w;
            const float v0 = static_cast<float>(g.atlasY) / h;
            const float u1 = static_cast<float>(g.atlasX + g.width) / w;
            const float v1 = static_cast<float>(g.atlasY + g.height) / h;
            // Two triangles per glyph: top-left, top-right, bottom-right, then top-left,
            // bottom-right, bottom-left.
            vertices.insert(vertices.end(), {{p.x, p.y, 0, u0, v0},
                                             {x1, p.y, 0, u1, v0},
                                             {x1, y1, 0, u1, v1},
                                             {p.x, p.y, 0, u0, v0},
                                             {x1, y1, 0, u1, v1},
                                             {p.x, y1, 0, u0, v1}});
        }
        mAtlasTexture.bind();
        detail::Renderer::instance().draw(GL_TRIANGLES, vertices, true);
        mAtlasTexture.unbind();
    }

private:
    // Results are cached by glyph index, including failed loads, which stay as an empty glyph with
    // zero advance and are not retried.
    const Glyph& glyph(FT_UInt index)
    {
        const auto found = mGlyphs.find(index);
        if (found != mGlyphs.end())
            return found->second;
        Glyph g;
        // The mono target renders 1-bit bitmaps, which store unpacks.
        const FT_Int32 flags = FT_LOAD_RENDER | (mAntialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        if (FT_Load_Glyph(mFace, index, flags) == 0) {
            const FT_GlyphSlot slot = mFace->glyph;
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(slot->bitmap.width);
            g.height = static_cast<int>(slot->bitmap.rows);
            if (g.width > 0 && g.height > 0)
                store(slot->bitmap, g);
        }
        return mGlyphs.emplace(index, g).first->second;
    }

    // Shelf packing: glyphs fill rows left to right; the atlas grows downward.
    void store(const FT_Bitmap& bitmap, Glyph& g)
    {
        // When the glyph would pass the right edge, a new shelf starts below the tallest glyph of
        // the current one. For example, x 1015 + width 10 + padding 1 = 1026 > 1024.
        if (mShelfX + g.width + kGlyphPadding > kAtlasWidth) {
            mShelfY += mShelfHeight + kGlyphPadding;
            mShelfX = kGlyphPadding;
            mShelfHeight = 0;
        }
        // The bottom padding is included, so a glyph never touches the atlas's last row.
        const int needed = mShelfY + g.height + kGlyphPadding;
        if (needed > mAtlas.getHeight())
            growAtlas(needed);
        g.atlasX = mShelfX;
        g.atlasY = mShelfY;
        for (int row = 0; row < g.height; ++row) {
            // Rows are stepped by pitch, because a bitmap row in memory can be longer than its
            // width.
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            for (int col = 0; col < g.width; ++col) {
                unsigned char coverage = source[col];
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (source[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
                // The colour is always white with the coverage in alpha, so the current draw
                // colour tints the text.
                mAtlas.setColor(g.atlasX + col, g.atlasY + row, ofColor(255, 255, 255, coverage));
            }
        }
        mShelfX += g.width + kGlyphPadding;
        mShelfHeight = std::max(mShelfHeight, g.height);
        mAtlasStale = true;
    }

    // Only the height grows, doubling until it fits; 256 with 300 needed becomes 512. The width
    // stays kAtlasWidth, so stored atlasX and atlasY values keep their meaning.
    void growAtlas(int minimumHeight)
    {
        int height = mAtlas.getHeight();
        while (height < minimumHeight)
            height *= 2;
        ofPixels grown;
        grown.allocate(kAtlasWidth, height, 4);
        std::copy(mAtlas.getData(), mAtlas.getData() + mAtlas.size(), grown.getData());
        mAtlas = std::move(grown);
    }

    FT_Library mLibrary = nullptr;
    // FreeType reads these bytes for the life of mFace, so they must not change while the face is
    // open.
    std::string mBytes;
    FT_Face mFace = nullptr;
    int mSize = 0;
    bool mAntialiased = true;
    float mLineHeight = 0.0f;
    std::map<FT_UInt, Glyph> mGlyphs;
    ofPixels mAtlas; // white, with the glyph coverage as alpha
    ofTexture mAtlasTexture;
    // Starts true so the first draw uploads the atlas.
    bool mAtlasStale = true;
    // Starting the cursor at the padding leaves a one-pixel border above and to the left of the
    // first glyphs.
    int mShelfX = kGlyphPadding;
    int mShelfY = kGlyphPadding;
    int mShelfHeight = 0;
};

ofTrueTypeFont::ofTrueTypeFont() = default;
ofTrueTypeFont::~ofTrueTypeFont() = default;
ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&&) noexcept = default;
ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&&) noexcept = default;

bool ofTrueTypeFont::load(const std::string& path, int fontSize, bool antialiased, bool /*fullCharacterSet*/,
                          bool /*makeContours*/, float /*simplify*/, int dpi)
{
    // The old face is dropped first, so a failed load leaves the font unloaded.
    mFace.reset();
    std::string file = ofToDataPath(path);
    std::error_code ignored;
    // Only a bare name goes to fontconfig, which always picks some font: a
    // missing file must fail rather than quietly become another font.
    const bool isName =
        path.find('/') == std::string::npos && std::filesystem::path(path).extension().empty();
    // Filesystem errors are swallowed into ignored and count as "not a file". For example,
    // "sans-serif" goes to fontconfig, while a missing "fonts/a.ttf" or "a.ttf" gives "" and
    // fails.
    if (!std::filesystem::is_regular_file(file, ignored))
        file = isName ? fontFileForName(path) : "";
    if (file.empty()) {
        ofLogError("ofTrueTypeFont") << "load(): no font file or font named " << path;
        return false;
    }
    auto face = std::make_unique<Face>();
    std::string error;
    if (!face->open(file, fontSize, antialiased, dpi > 0 ? dpi : kDefaultDpi, error)) {
        ofLogError("ofTrueTypeFont") << "load(): " << error;
        return false;
    }
    // The face is kept only after open has fully succeeded.
    mFace = std::move(face);
    return true;
}

bool ofTrueTypeFont::isLoaded() const
{
    return mFace != nullptr;
}

int ofTrueTypeFont::getSize() const
{
    return mFace ? mFace->size() : 0;
}

float ofTrueTypeFont::getLineHeight() const
{
    return mFace ? mFace->lineHeight() : 0.0f;
}

float ofTrueTypeFont::stringWidth(const std::string& text) const
{
    // This measures the ink of the glyph bitmaps, not the advances, so trailing spaces add
    // nothing.
    return getStringBoundingBox(text, 0, 0).width;
}

float ofTrueTypeFont::stringHeight(const std::string& text) const
{
    return getStringBoundingBox(text, 0, 0).height;
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(const std::string& text, float x, float y) const
{
    if (!mFace)
        return ofRectangle(x, y, 0, 0);
    const auto placed = mFace->layout(text, x, y);
    // A text that places no bitmaps, such as "" or only spaces, gives an empty box at (x, y).
    if (placed.empty())
        return ofRectangle(x, y, 0, 0);
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (const auto& p : placed) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + static_cast<float>(p.glyph->width));
        maxY = std::max(maxY, p.y + static_cast<float>(p.glyph->height));
    }
    return ofRectangle(minX, minY, maxX - minX, maxY - minY);
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const
{
    // Layout is redone on every draw; only the rendered glyphs are cached.
    if (mFace)
        mFace->draw(mFace->layout(text, x, y));
}
