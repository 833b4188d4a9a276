#pragma once
// Key and button numbers and the small records handed to ofBaseApp.
#include "kit/ofVec2f.h"

#include <string>
#include <vector>

// Printable keys arrive as their character (letters with their case);
// other keys as these codes.
enum ofKey
{
    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,
    OF_KEY_F1 = 257,
    OF_KEY_F2,
    OF_KEY_F3,
    OF_KEY_F4,
    OF_KEY_F5,
    OF_KEY_F6,
    OF_KEY_F7,
    OF_KEY_F8,
    OF_KEY_F9,
    OF_KEY_F10,
    OF_KEY_F11,
    OF_KEY_F12,
    OF_KEY_LEFT = 356,
    OF_KEY_UP,
    OF_KEY_RIGHT,
    OF_KEY_DOWN,
    OF_KEY_PAGE_UP,
    OF_KEY_PAGE_DOWN,
    OF_KEY_HOME,
    OF_KEY_END,
    OF_KEY_INSERT,
    OF_KEY_SHIFT = 1280,
    OF_KEY_CONTROL,
    OF_KEY_ALT,
    OF_KEY_SUPER,
};
static_assert(OF_KEY_F11 == 267, "the program binds F11 by number");

enum ofMouseButton
{
    OF_MOUSE_BUTTON_LEFT = 0,
    OF_MOUSE_BUTTON_MIDDLE = 1,
    OF_MOUSE_BUTTON_RIGHT = 2
};

struct ofDragInfo
{
    std::vector<std::string> files;
    ofVec2f position;
};

struct ofMessage
{
    std::string message;
};
