#pragma once

#include <optional>

// The pointer record the application hands to the toolkit. The type numbers are
// the window kit's mouse event numbers; plain moves arrive as MOVE too.
struct MouseEvent
{
    static constexpr int PRESS = 0;
    static constexpr int RELEASE = 2;
    static constexpr int MOVE = 3;
    static constexpr int SCROLL = 4;

    float x = 0.0f;
    float y = 0.0f;
    int type = MOVE;
    int button = 0;
    float scrollX = 0.0f;
    float scrollY = 0.0f;
    // Seconds on the application's clock when the application took the event: tells the
    // clicks of one double click from two clicks.
    double time = 0.0;
    // On the same clock, a time before which the event had not reached the program. Input
    // that comes while the program is busy waits in the queue, so the time it is taken alone
    // would make a double click's second click look like a click of its own. Unset: only the
    // time taken is known.
    std::optional<double> queuedAfter;
    // Set by the first widget that handles the event; a widget that sees it set
    // leaves presses and releases inside it alone.
    bool consumed = false;
    // The press or release belongs to a click that an action took whole
    // (GUIManager::swallowRestOfDoubleClick): it comes consumed, and widgets keep their own
    // press state by it but call no callback, inside or outside.
    bool swallowed = false;
};
