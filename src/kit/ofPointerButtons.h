#pragma once
// The X server's own record of the pointer's buttons. A release that goes to another window (the
// root window, while the kit's window was unmapped; a window that grabbed the pointer) reaches
// neither GLFW nor the kit, but the server's record shows the button up.
#include <set>
#include <vector>

struct GLFWwindow;

namespace detail {

// Of the kit buttons the window believes held, those the X server holds up and whose release
// waits in no queue of the window's: their release went elsewhere. A button the core protocol
// keeps no record of (beyond the middle and right ones) counts as held.
std::vector<int> buttonsReleasedElsewhere(GLFWwindow* window, const std::set<int>& held);

} // namespace detail
