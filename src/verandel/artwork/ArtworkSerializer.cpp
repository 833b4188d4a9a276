/*
 * Turns an ArtworkInfo into the description XML and reads one back. Writing streams the attributes
 * through DescriptionWriter and passes each double through finite_number_text with 0.0 as its
 * fallback. Reading loads the text with ofXml and copies each element's attributes into a map, so
 * a missing element or attribute gives a default rather than a failure. The symmetry type is
 * stored as a name from SYMMETRY_NAMES, and the version as a strictly parsed integer.
 */
#include "verandel/artwork/ArtworkSerializer.h"

#include "kit/ofUtils.h"
#include "kit/ofXml.h"
#include "verandel/SymmetryType.h"
#include "verandel/artwork/NumberText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>

namespace {

// Indexed by symmetry type, so the order must follow the type values: symmetryName indexes into it
// and symmetryFromName returns the position.
constexpr std::array<const char*, SYMMETRY_TYPE_COUNT> SYMMETRY_NAMES = {
    "CIRCLE", "KALEIDO_HEXAGON", "KALEIDO_SQUARE", "HEXAGON", "SQUARE"};

using Attributes = std::map<std::string, std::string>;

// The writer's own values never need it; a record filled by hand must still give XML.
std::string escaped(const std::string& text)
{
    // Apostrophes pass through unchanged because every attribute value is written inside double
    // quotes.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string symmetryName(int type)
{
    // A type outside the table is written as an empty name, which symmetryFromName reads back as
    // KALEIDO_HEXAGON, not as the first type.
    return type >= 0 && type < SYMMETRY_TYPE_COUNT ? SYMMETRY_NAMES[type] : "";
}

int symmetryFromName(const std::string& name)
{
    for (int type = 0; type < SYMMETRY_TYPE_COUNT; ++type) {
        if (name == SYMMETRY_NAMES[type]) {
            return type;
        }
    }
    return KALEIDO_HEXAGON;
}

// A version is the whole text: optional white space, an optional sign and decimal
// digits within the 32-bit range. Anything else is no version.
bool parseVersion(const std::string& text, int& version)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks only, or a bare sign is no version; trailing blanks also fail, at the
    // digit check.
    if (i == text.size()) {
        return false;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
        value = value * 10 + (text[i] - '0');
        // The bound is INT_MAX + 1 so that "-2147483648" still reads, and stopping there keeps the
        // 64-bit accumulator from overflowing.
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1) {
            return false;
        }
    }
    value = negative ? -value : value;
    // Only a positive INT_MAX + 1 gets this far: "2147483648" is rejected, while "-2147483648"
    // gives INT_MIN.
    if (value > std::numeric_limits<int>::max()) {
        return false;
    }
    version = static_cast<int>(value);
    return true;
}

std::string value(const Attributes& attributes, const char* name)
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
}

double number(const Attributes& attributes, const char* name)
{
    return finite_or(ofToDouble(value(attributes, name)), 0.0);
}

Attributes attributesAt(ofXml& xml, const std::string& path)
{
    // When setTo fails the map is empty, so every lookup in it gives an empty string.
    return xml.setTo(path) ? xml.getAttributes() : Attributes();
}

class DescriptionWriter
{
public:
    // The classic locale keeps a decimal point and digits without grouping whatever the global
    // locale is, so the numbers read back the same.
    DescriptionWriter() { mOut.imbue(std::locale::classic()); }

    DescriptionWriter& line(const char* text)
    {
        mOut << text;
        return *this;
    }
    template <typename T> DescriptionWriter& attribute(const char* name, const T& value)
    {
        mOut << ' ' << name << "=\"" << value << '"';
        return *this;
    }
    DescriptionWriter& number(const char* name, double value)
    {
        return attribute(name, finite_number_text(value, 0.0));
    }
    std::string text() const { return mOut.str(); }

private:
    std::ostringstream mOut;
};

} // namespace

std::string ArtworkSerializer::artworkToXml(const ArtworkInfo& info) const
{
    DescriptionWriter out;
    out.line("<?xml version='1.0' encoding='UTF-8'?>\n<verandel_artwork")
        .attribute("version", info.version)
        .line(">\n    <canvas")
        .attribute("filename", escaped(info.canvasFilename))
        .line(" />\n    <scene")
        .attribute("thumb", escaped(info.sceneThumb))
        .attribute("width", info.width)
        .attribute("height", info.height)
        .attribute("bg_color", info.bgColor)
        .line(" />\n    <viewport")
        .attribute("symmetry_type", symmetryName(info.symmetryType))
        .number("ang2", info.ang2)
        .number("ang3", info.ang3)
        .number("glow_intensity", info.glowIntensity)
        .number("scalee_counter", info.scaleeCounter)
        .number("scalee_top_line", info.scaleeTopLine)
        .number("scalee_wave_range", info.scaleeWaveRange)
        .number("scalee", info.scalee)
        .number("min_scalee", info.minScalee)
        .number("max_scalee", info.maxScalee)
        .attribute("is_paused", info.isPaused ? "true" : "false")
        .line(" />\n</verandel_artwork>\n");
    return out.text();
}

ArtworkInfo ArtworkSerializer::artworkFromXml(const std::string& xml) const
{
    ArtworkInfo info;
    // With -1 as the start, a missing or unreadable version marks the artwork as not made by this
    // program, because parseVersion writes only on success.
    info.version = -1;
    ofXml document;
    // Oversized text is never loaded, so the lookups below run on an empty document.
    if (xml.size() <= ARTWORK_MAX_DESCRIPTION_BYTES) {
        document.loadFromBuffer(xml);
    }

    const Attributes root = attributesAt(document, "verandel_artwork");
    const auto version = root.find("version");
    if (version != root.end()) {
        parseVersion(version->second, info.version);
    }

    info.canvasFilename = value(attributesAt(document, "verandel_artwork//canvas"), "filename");

    const Attributes scene = attributesAt(document, "verandel_artwork//scene");
    info.sceneThumb = value(scene, "thumb");
    // Sides are not range-checked here; ArtworkFile rejects any outside 1 to maxSide.
    info.height = ofToInt(value(scene, "height"));
    info.width = ofToInt(value(scene, "width"));
    // Written with ofColor's stream output and read with ofFromString, so the two forms must stay
    // matched.
    info.bgColor = ofFromString<ofColor>(value(scene, "bg_color"));

    const Attributes viewport = attributesAt(document, "verandel_artwork//viewport");
    info.symmetryType = symmetryFromName(value(viewport, "symmetry_type"));
    info.ang2 = number(viewport, "ang2");
    info.ang3 = number(viewport, "ang3");
    info.glowIntensity = number(viewport, "glow_intensity");
    info.scaleeCounter = number(viewport, "scalee_counter");
    info.scaleeTopLine = number(viewport, "scalee_top_line");
    info.scaleeWaveRange = number(viewport, "scalee_wave_range");
    info.scalee = number(viewport, "scalee");
    info.minScalee = number(viewport, "min_scalee");
    info.maxScalee = number(viewport, "max_scalee");
    info.isPaused = ofToBool(value(viewport, "is_paused"));
    return info;
}
