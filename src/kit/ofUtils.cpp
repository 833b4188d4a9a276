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
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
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
    return leadingNumber<long long>(text) != 0;
}

std::string ofGetTimestampString(const std::string& format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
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
