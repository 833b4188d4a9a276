#pragma once

#include "common/qt/callbacks.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QThread;

// The interface scale of the common layer's Qt controls: the logical DPI of
// the current screen times the user's multiplier, kept in the settings store.
// Listeners receive (old scaled DPI, new scaled DPI).
class DpiManager : public QObject
{
public:
    // Reads the multiplier from the settings store; the process shares the
    // instance of Instance().
    DpiManager();

    static DpiManager& Instance();

    // System DPI times multiplier, truncated toward zero.
    int GetScaledDpi() const;

    void SetMultiplier(float multiplier);
    void SetSystemDpi(float dpi);
    // Takes the system DPI from the screen under the point; a point on no
    // screen changes nothing. Belongs to the GUI thread.
    void UpdateForScreenAt(QPoint point);

    // With callNow the new listener is told the change from the reference
    // DPI 96 to the current scaled DPI, in its own thread.
    void AddListener(QThread* thread, const std::function<void(int, int)>& listener, bool callNow);
    void NotifyChanged(int oldDpi);

private:
    static int ScaledDpi(float systemDpi, float multiplier);

    float mSystemDpi = 96.0f;
    float mMultiplier = 1.0f;
    Callbacks<int, int> mListeners;
};
