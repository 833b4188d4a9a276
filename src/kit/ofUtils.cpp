/*
 * Implements the locale-independent number readers, a strftime-style timestamp, an elapsed-time
 * clock and a strict UTF-8 character reader. The three number readers share leadingNumber, which
 * reads through an istringstream set to the classic locale. ofGetElapsedTimef measures from
 * kStartTime, which is set during this file's static initialisation.
 */
#include "kit/ofUtils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <iomanip>

namespace {

const auto kStartTime = std::chrono::steady_clock::now();

template <typename T> T leadingNumber(const std::string& text)
{
    // operator>> skips leading white space and stops at the first character that cannot continue
    // the number, so "12abc" reads as 12 and "3,5" reads as 3.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    // A failed read gives 0, and so does a number out of range, which also sets failbit.
    if (!(in >> value)) {
        return T{};
    }
    return value;
}

} // namespace

int ofToInt(const std::string& text)
{
    return leadingNumber<int>(text);
}

double ofToDouble(const std::string& text)
{
    return leadingNumber<double>(text);
}

float ofToFloat(const std::string& text)
{
    return leadingNumber<float>(text);
}

bool ofToBool(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    // For example, "2" gives true, while "yes" and "0x1" read as 0 and give false.
    return leadingNumber<long long>(text) != 0;
}

std::string ofGetTimestampString(const std::string& format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's std::tm instead of a shared static one.
    localtime_r(&now, &local);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, format.c_str());
    return out.str();
}

float ofGetElapsedTimef()
{
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - kStartTime;
    return elapsed.count();
}

std::optional<ofUtf8Char> ofUtf8CharAt(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return ofUtf8Char{lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // Leads 0xC0, 0xC1 and those above 0xF4 can only start overlong or out-of-range forms, so they
    // are refused at once.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // at is inside the text, so this subtraction cannot wrap.
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // For "\xE2\x82\xAC", the bits build 0x02, then 0x82, then 0x20AC, which is at least 0x800 and
    // accepted; "\xE0\x80\x80" builds 0 and is refused as overlong.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return ofUtf8Char{codePoint, length};
}
