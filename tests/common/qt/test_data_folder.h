#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the per-user data folder (and with it the settings file) at an empty
// temporary folder for the length of a test, so tests running side by side
// never share a settings file.
class ScopedDataFolder
{
public:
    ScopedDataFolder()
        : mOldValue(qgetenv("XDG_DATA_HOME")), mHadValue(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", mFolder.path().toUtf8());
    }
    ~ScopedDataFolder()
    {
        if (mHadValue)
            qputenv("XDG_DATA_HOME", mOldValue);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString path() const { return mFolder.path(); }

private:
    QTemporaryDir mFolder;
    QByteArray mOldValue;
    bool mHadValue;
};
