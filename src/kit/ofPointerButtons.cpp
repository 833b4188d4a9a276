#include "kit/ofPointerButtons.h"

#include "kit/ofEvents.h"

#include <optional>

// Last: Xlib defines names such as None and Status as macros.
#include <X11/Xlib.h>

// As glfw3native.h declares them; that header also wants the Xrandr headers.
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace {

// The X button behind a kit button, where the pointer's state mask tells of it.
std::optional<unsigned> xButton(int ofButton)
{
    switch (ofButton) {
    case OF_MOUSE_BUTTON_LEFT:
        return Button1;
    case OF_MOUSE_BUTTON_MIDDLE:
        return Button2;
    case OF_MOUSE_BUTTON_RIGHT:
        return Button3;
    default:
        return std::nullopt;
    }
}

// What of the button waits first in Xlib's queue, after reading what the server has sent. The
// queue is left as it was.
enum class Queued
{
    Nothing,
    Press,
    Release
};

Queued firstQueued(Display* display, unsigned button)
{
    struct Search
    {
        unsigned button;
        Queued first;
    } search{button, Queued::Nothing};
    XEvent unused;
    XCheckIfEvent(
        display, &unused,
        [](Display*, XEvent* event, XPointer argument) {
            auto* const search = reinterpret_cast<Search*>(argument);
            const bool buttonEvent = event->type == ButtonPress || event->type == ButtonRelease;
            if (search->first == Queued::Nothing && buttonEvent && event->xbutton.button == search->button)
                search->first = event->type == ButtonPress ? Queued::Press : Queued::Release;
            return False;
        },
        reinterpret_cast<XPointer>(&search));
    return search.first;
}

} // namespace

std::vector<int> detail::buttonsReleasedElsewhere(GLFWwindow* window, const std::set<int>& held)
{
    Display* const display = glfwGetX11Display();
    if (!display || held.empty())
        return {};
    // A round trip: every event the server sent before its answer is in the queue after it, so
    // a release still on its way to the window is found there.
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned state = 0;
    // The state is given also when the pointer is on another screen.
    XQueryPointer(display, glfwGetX11Window(window), &root, &child, &rootX, &rootY, &windowX, &windowY,
                  &state);
    std::vector<int> released;
    for (const int button : held) {
        const std::optional<unsigned> x = xButton(button);
        if (!x)
            continue;
        // A press that comes before any release shows a release missed before it.
        const Queued first = firstQueued(display, *x);
        const bool up = (state & (Button1Mask << (*x - Button1))) == 0;
        if (first == Queued::Press || (first == Queued::Nothing && up))
            released.push_back(button);
    }
    return released;
}
