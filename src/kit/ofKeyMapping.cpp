/*
 * Turns a GLFW key callback's key, scancode and modifier bits into the kit's key number.
 * ofKeyFromGlfw first asks specialKey for a fixed OF_KEY_ code. If there is none, it falls back to
 * printableKey, which looks the key up in the active keyboard layout through GLFW. specialKey
 * returns -1 as its "not special" mark, which is why the result is tested with >= 0.
 */
#include "kit/ofKeyMapping.h"

#include "kit/ofEvents.h"

#include <GLFW/glfw3.h>

#include <cctype>

namespace detail {
namespace {

int specialKey(int key)
{
    // GLFW numbers F1 to F12 consecutively, so an offset maps them: GLFW_KEY_F3 gives OF_KEY_F1 +
    // 2.
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return OF_KEY_F1 + (key - GLFW_KEY_F1);
    switch (key) {
    case GLFW_KEY_ESCAPE:
        return OF_KEY_ESC;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
        return OF_KEY_RETURN;
    case GLFW_KEY_TAB:
        return OF_KEY_TAB;
    case GLFW_KEY_BACKSPACE:
        return OF_KEY_BACKSPACE;
    case GLFW_KEY_DELETE:
        return OF_KEY_DEL;
    case GLFW_KEY_LEFT:
        return OF_KEY_LEFT;
    case GLFW_KEY_UP:
        return OF_KEY_UP;
    case GLFW_KEY_RIGHT:
        return OF_KEY_RIGHT;
    case GLFW_KEY_DOWN:
        return OF_KEY_DOWN;
    case GLFW_KEY_PAGE_UP:
        return OF_KEY_PAGE_UP;
    case GLFW_KEY_PAGE_DOWN:
        return OF_KEY_PAGE_DOWN;
    case GLFW_KEY_HOME:
        return OF_KEY_HOME;
    case GLFW_KEY_END:
        return OF_KEY_END;
    case GLFW_KEY_INSERT:
        return OF_KEY_INSERT;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
        return OF_KEY_SHIFT;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
        return OF_KEY_CONTROL;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT:
        return OF_KEY_ALT;
    case GLFW_KEY_LEFT_SUPER:
    case GLFW_KEY_RIGHT_SUPER:
        return OF_KEY_SUPER;
    // Space is answered here, so it never reaches the layout lookup.
    case GLFW_KEY_SPACE:
        return ' ';
    default:
        return -1;
    }
}

// The character of a printable key in the current keyboard layout; letters
// take their case from Shift and Caps Lock.
int printableKey(int key, int scancode, int mods)
{
    // Only a one-character name counts as the character. A null, empty or longer name falls back
    // to the GLFW key code, which for letters is the ASCII code of the uppercase letter.
    const char* name = glfwGetKeyName(key, scancode);
    int code = (name && name[0] != '\0' && name[1] == '\0') ? static_cast<unsigned char>(name[0]) : key;
    // The range test keeps std::isalpha to ASCII values. Case is upper when exactly one of Shift
    // and Caps Lock is set, so Shift with Caps Lock gives lower case.
    if (code >= 0 && code < 128 && std::isalpha(code)) {
        const bool upper = ((mods & GLFW_MOD_SHIFT) != 0) != ((mods & GLFW_MOD_CAPS_LOCK) != 0);
        code = upper ? std::toupper(code) : std::tolower(code);
    }
    return code;
}

} // namespace

int ofKeyFromGlfw(int key, int scancode, int mods)
{
    const int special = specialKey(key);
    return special >= 0 ? special : printableKey(key, scancode, mods);
}

} // namespace detail
