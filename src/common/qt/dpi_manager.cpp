/*
 * Holds the system DPI and the user's multiplier, and saves the multiplier in the "general" group
 * of the settings store. Whenever either value changes, the Callbacks list is told the old and the
 * new scaled DPI. The list's bound-thread dispatch runs each listener in the thread it was added
 * for.
 */
#include "common/qt/dpi_manager.h"

#include "common/qt/settings.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

const int reference_dpi = 96;
const char* const multiplier_key = "dpi_multiplier";

} // namespace

DpiManager::DpiManager()
{
    Settings settings;
    settings.BeginGroup("general");
    bool isNumber = false;
    const float stored = settings.Value(multiplier_key).toFloat(&isNumber);
    // A hand-edited file may hold anything; only a usable factor is taken.
    if (isNumber && std::isfinite(stored) && stored > 0.0f)
        mMultiplier = stored;
}

DpiManager& DpiManager::Instance()
{
    static DpiManager instance;
    return instance;
}

int DpiManager::ScaledDpi(float systemDpi, float multiplier)
{
    // The product is truncated, not rounded: 97 times 1.5 is 145.5 and gives 145.
    return static_cast<int>(systemDpi * multiplier);
}

int DpiManager::GetScaledDpi() const
{
    return ScaledDpi(mSystemDpi, mMultiplier);
}

void DpiManager::SetMultiplier(float multiplier)
{
    if (multiplier == mMultiplier)
        return;
    const float oldMultiplier = mMultiplier;
    mMultiplier = multiplier;
    {
        Settings settings;
        settings.BeginGroup("general");
        settings.setValue(multiplier_key, QString::number(multiplier, 'f', 6));
    }
    // The old scaled DPI is rebuilt from the saved multiplier. Listeners are still called when
    // both scaled values truncate to the same number.
    mListeners.Process("", ScaledDpi(mSystemDpi, oldMultiplier), GetScaledDpi());
}

void DpiManager::SetSystemDpi(float dpi)
{
    if (dpi == mSystemDpi)
        return;
    const float oldDpi = mSystemDpi;
    mSystemDpi = dpi;
    mListeners.Process("", ScaledDpi(oldDpi, mMultiplier), GetScaledDpi());
}

void DpiManager::UpdateForScreenAt(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        return;
    // The rounded X and Y values are averaged: 96 and 120 give 108.
    const int dpiSum = qRound(screen->logicalDotsPerInchX()) + qRound(screen->logicalDotsPerInchY());
    SetSystemDpi(dpiSum * 0.5f);
}

void DpiManager::AddListener(QThread* thread, const std::function<void(int, int)>& listener, bool callNow)
{
    mListeners.Add(thread, listener);
    if (callNow)
        mListeners.Execute("", thread, listener, reference_dpi, GetScaledDpi());
}

void DpiManager::NotifyChanged(int oldDpi)
{
    mListeners.Process("", oldDpi, GetScaledDpi());
}
