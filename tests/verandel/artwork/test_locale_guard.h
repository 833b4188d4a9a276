#pragma once
// Switches the C and C++ locales, and the time zone, for one test and restores them.
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <optional>
#include <string>

class ScopedLocaleAndZone
{
public:
    // Empty names leave that part as it is. available() tells whether the locale exists.
    ScopedLocaleAndZone(const std::string& localeName, const std::string& zone)
        : mSavedLocale(std::setlocale(LC_ALL, nullptr)), mSavedGlobal(std::locale())
    {
        if (const char* tz = std::getenv("TZ"))
            mSavedZone = tz;
        if (!zone.empty()) {
            setenv("TZ", zone.c_str(), 1);
            tzset();
        }
        if (!localeName.empty()) {
            mAvailable = std::setlocale(LC_ALL, localeName.c_str()) != nullptr;
            if (mAvailable)
                std::locale::global(std::locale(localeName));
        }
    }
    ~ScopedLocaleAndZone()
    {
        std::locale::global(mSavedGlobal);
        std::setlocale(LC_ALL, mSavedLocale.c_str());
        if (mSavedZone)
            setenv("TZ", mSavedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedLocaleAndZone(const ScopedLocaleAndZone&) = delete;
    ScopedLocaleAndZone& operator=(const ScopedLocaleAndZone&) = delete;

    bool available() const { return mAvailable; }

private:
    std::string mSavedLocale;
    std::locale mSavedGlobal;
    std::optional<std::string> mSavedZone;
    bool mAvailable = true;
};
