#pragma once
// GLFW key events to the kit's key numbers (ofEvents.h).

namespace detail {

// Special keys map to their OF_KEY_ codes; printable keys to the character
// of the current keyboard layout, letters with the case that Shift and Caps
// Lock give. Needs GLFW to be running.
int ofKeyFromGlfw(int key, int scancode, int mods);

} // namespace detail
