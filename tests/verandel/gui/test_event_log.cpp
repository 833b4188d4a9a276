/*
 * Builds pointer events for the tests and wires a widget's click, tap and outside callbacks to an
 * EventLog. Each callback logs one word, so a test can compare the sequence of fired callbacks as
 * a single string.
 */
#include "test_event_log.h"

namespace guitest {

namespace {
MouseEvent event(int type, float x, float y)
{
    MouseEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}
} // namespace

MouseEvent press(float x, float y)
{
    return event(MouseEvent::PRESS, x, y);
}

MouseEvent release(float x, float y)
{
    return event(MouseEvent::RELEASE, x, y);
}

MouseEvent move(float x, float y)
{
    return event(MouseEvent::MOVE, x, y);
}

// Takes the event by value and returns a copy with only its time changed.
MouseEvent at(MouseEvent e, double time)
{
    e.time = time;
    return e;
}

MouseEvent swallowed(MouseEvent e)
{
    e.consumed = true;
    e.swallowed = true;
    return e;
}

void EventLog::watch(Widget& widget, const std::string& name)
{
    // Each lambda captures the log by pointer, so the log must outlive the widget's callbacks.
    widget.setOnClick([this, name] { add(name + ".click"); });
    widget.setOnTap([this, name] { add(name + ".tap"); });
    widget.setOnPressOutside([this, name] { add(name + ".pressOut"); });
    widget.setOnReleaseOutside([this, name] { add(name + ".releaseOut"); });
}

} // namespace guitest
