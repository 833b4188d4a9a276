/*
 * Answers the program's identity questions from fixed constants: names, manual file name, a
 * three-part version, the compile date, the platform and default sizes. ApplicationInfoBase gives
 * the shared answers and the values derived from them, while detail::ApplicationInfo supplies the
 * logo path, sizes and extra string that the base leaves abstract. application_info() hands out
 * one shared instance.
 */
#include "common/qt/application_info.h"

#include <QLocale>
#include <array>
#include <limits>

namespace {

// Major, minor and patch, in that order.
constexpr std::array<int, 3> kVersion = {1, 1, 0};

} // namespace

int ApplicationInfoBase::GetExtraWidth() const
{
    return 0;
}

// Default canvas width plus the extra width; for detail::ApplicationInfo that is 2000 + 0 = 2000.
int ApplicationInfoBase::GetCombinedWidth() const
{
    return GetDefaultCanvasSize().width() + GetExtraWidth();
}

int ApplicationInfoBase::GetTotalWidth() const
{
    return GetDefaultCanvasSize().width() + GetExtraWidth();
}

int ApplicationInfoBase::GetMaxCount() const
{
    return std::numeric_limits<int>::max();
}

QString ApplicationInfoBase::GetProductName() const
{
    return QStringLiteral("Verandel");
}

QString ApplicationInfoBase::GetProductId() const
{
    return GetProductName().toLower();
}

QString ApplicationInfoBase::GetDisplayName() const
{
    return GetProductName();
}

QString ApplicationInfoBase::GetManualFileName() const
{
    return QStringLiteral("Verandel_Manual_v.1.0.5.pdf");
}

int ApplicationInfoBase::GetVersionMajor() const
{
    return kVersion[0];
}

int ApplicationInfoBase::GetVersionMinor() const
{
    return kVersion[1];
}

int ApplicationInfoBase::GetVersionPatch() const
{
    return kVersion[2];
}

QString ApplicationInfoBase::GetVersionString() const
{
    return QStringLiteral("%1.%2.%3").arg(GetVersionMajor()).arg(GetVersionMinor()).arg(GetVersionPatch());
}

int ApplicationInfoBase::GetVersionNumber() const
{
    // One decimal digit per part: 1.1.0 gives 100 + 10 + 0 = 110.
    return 100 * GetVersionMajor() + 10 * GetVersionMinor() + GetVersionPatch();
}

QDate ApplicationInfoBase::GetBuildDate() const
{
    // __DATE__ is fixed when this file is compiled, not when the program runs.
    return ParseBuildDate(QStringLiteral(__DATE__));
}

QDate ApplicationInfoBase::ParseBuildDate(QString text)
{
    // The compiler pads a one-digit day with a blank ("Mar  9 2026"); the format wants "09".
    if (text.size() > 4 && text[4] == QLatin1Char(' '))
        text[4] = QLatin1Char('0');
    // Returns an invalid QDate when the text does not match the format.
    return QLocale().toDate(text, QStringLiteral("MMM dd yyyy"));
}

int ApplicationInfoBase::GetPlatform() const
{
    return PLATFORM_LINUX;
}

QString ApplicationInfoBase::GetPlatformName(int platform)
{
    switch (platform) {
    case PLATFORM_WINDOWS:
        return QStringLiteral("win");
    case PLATFORM_MAC:
        return QStringLiteral("mac");
    case PLATFORM_LINUX:
        return QStringLiteral("lin");
    default:
        // An unknown platform value gives a null QString.
        return QString();
    }
}

namespace detail {

QString ApplicationInfo::GetLogoPath() const
{
    return QStringLiteral(":/images/verandel_logo.png");
}

QSize ApplicationInfo::GetDefaultCanvasSize() const
{
    return QSize(2000, 1500);
}

QSize ApplicationInfo::GetSecondarySize() const
{
    return QSize(800, 600);
}

QString ApplicationInfo::GetExtraString() const
{
    return QString();
}

int ApplicationInfo::GetExtraWidth() const
{
    return 0;
}

} // namespace detail

const ApplicationInfoBase& application_info()
{
    // Built on the first call only; C++ makes that first construction thread-safe.
    static const detail::ApplicationInfo info;
    return info;
}
