#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

// A fresh, empty home for the length of a test or a tool's run: the per-user data folder, the
// Pictures folder, the settings file and caches all land below it, so they never see the user's
// own files or each other's.
class ScopedUserHome
{
public:
    ScopedUserHome()
    {
        replace("HOME", mFolder.path());
        replace("XDG_DATA_HOME", mFolder.path() + "/.local/share");
        replace("XDG_CONFIG_HOME", mFolder.path() + "/.config");
        replace("XDG_CACHE_HOME", mFolder.path() + "/.cache");
    }
    ~ScopedUserHome()
    {
        for (const auto& [name, value] : mSaved) {
            if (value.second)
                qputenv(name.c_str(), value.first);
            else
                qunsetenv(name.c_str());
        }
    }
    ScopedUserHome(const ScopedUserHome&) = delete;
    ScopedUserHome& operator=(const ScopedUserHome&) = delete;

    QString path() const { return mFolder.path(); }

private:
    void replace(const char* name, const QString& value)
    {
        mSaved.push_back({name, {qgetenv(name), qEnvironmentVariableIsSet(name)}});
        qputenv(name, value.toUtf8());
    }

    QTemporaryDir mFolder;
    std::vector<std::pair<std::string, std::pair<QByteArray, bool>>> mSaved;
};
