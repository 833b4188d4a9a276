#pragma once

#include <cstddef>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

// Conversions between values and text. All of them ignore the process locale: a
// decimal point is always ".", whatever LC_NUMERIC or the global C++ locale say.

// Numbers print as printf's "%g" does: six significant digits, trailing zeros
// dropped (0.25, 12345.7, 1e+06); an ofColor prints as "r, g, b, a".
template <typename T> std::string ofToString(const T& value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// Reads a value with its >> operator; a text that does not read gives T's default
// (for an ofColor: opaque white).
template <typename T> T ofFromString(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    if (in >> value) {
        return value;
    }
    return T{};
}

template <> inline std::string ofFromString<std::string>(const std::string& text)
{
    return text;
}

// The number at the start of the text, after any white space; the rest is ignored.
// 0 when there is none or it does not fit.
int ofToInt(const std::string& text);
double ofToDouble(const std::string& text);
float ofToFloat(const std::string& text);

// "true" and "false" in any letter case; any other text is read as a whole number,
// true when it is one and not 0.
bool ofToBool(const std::string& text);

// The character of strict UTF-8 text that starts at `at` (inside the text): no overlong
// forms, surrogates or code points past U+10FFFF. Nothing when the bytes there are not one.
struct ofUtf8Char
{
    char32_t codePoint;
    std::size_t length;
};
std::optional<ofUtf8Char> ofUtf8CharAt(const std::string& text, std::size_t at);

// The local time in strftime's format, for example "%Y%m%d-%H%M%S".
std::string ofGetTimestampString(const std::string& format);

// Seconds since the kit was loaded, from a steady clock.
float ofGetElapsedTimef();
