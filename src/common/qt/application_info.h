#pragma once
// The program's identity: names, version, build date, platform and default sizes.

#include <QDate>
#include <QSize>
#include <QString>

class ApplicationInfoBase
{
public:
    virtual ~ApplicationInfoBase() = default;

    virtual QString GetLogoPath() const = 0;
    virtual QSize GetDefaultCanvasSize() const = 0;
    virtual QSize GetSecondarySize() const = 0;
    virtual QString GetExtraString() const = 0;
    virtual int GetExtraWidth() const;
    virtual int GetCombinedWidth() const;
    virtual int GetTotalWidth() const;
    virtual int GetMaxCount() const;

    QString GetProductName() const;
    QString GetProductId() const;
    QString GetDisplayName() const;
    QString GetManualFileName() const;

    int GetVersionMajor() const;
    int GetVersionMinor() const;
    int GetVersionPatch() const;
    QString GetVersionString() const;
    int GetVersionNumber() const;

    QDate GetBuildDate() const;
    // Parses a date spelled like the compiler's __DATE__ ("Mar  9 2026" or "Mar 09 2026")
    // with the process default locale.
    static QDate ParseBuildDate(QString text);

    enum Platform
    {
        PLATFORM_WINDOWS = 0,
        PLATFORM_MAC = 1,
        PLATFORM_LINUX = 2,
    };
    int GetPlatform() const;
    static QString GetPlatformName(int platform);
};

namespace detail {

class ApplicationInfo : public ApplicationInfoBase
{
public:
    QString GetLogoPath() const override;
    QSize GetDefaultCanvasSize() const override;
    QSize GetSecondarySize() const override;
    QString GetExtraString() const override;
    int GetExtraWidth() const override;
};

} // namespace detail

// The one process-wide identity, created on the first call.
const ApplicationInfoBase& application_info();
