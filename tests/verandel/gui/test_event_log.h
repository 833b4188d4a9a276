#pragma once
// Helpers for feeding pointer events to the toolkit and recording which
// callbacks fired, as one space-separated text.
#include "verandel/gui/MouseEvent.h"
#include "verandel/gui/Widget.h"

#include <memory>
#include <string>

namespace guitest {

MouseEvent press(float x, float y);
MouseEvent release(float x, float y);
MouseEvent move(float x, float y);
// The event as it arrives at this time on the application's clock.
MouseEvent at(MouseEvent e, double time);
// The event as the manager hands out the rest of a click that an action took whole.
MouseEvent swallowed(MouseEvent e);

// Appends "<name>.<callback>" words to one text.
class EventLog
{
public:
    void add(const std::string& word) { mText += (mText.empty() ? "" : " ") + word; }
    std::string take()
    {
        std::string text;
        text.swap(mText);
        return text;
    }

    // Installs click, tap, pressOut and releaseOut callbacks that log under the name.
    void watch(Widget& widget, const std::string& name);

private:
    std::string mText;
};

} // namespace guitest
