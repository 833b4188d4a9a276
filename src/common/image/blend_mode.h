#pragma once
// The blend modes of detail::Image::Blend; the value is the index into the kernel tables.

enum BlendMode : int
{
    NORMAL = 0,
    ADD = 1,
    SUBTRACT = 2,
    LINEAR_BURN = 3,
    DARKEN = 4,
    LIGHTEN = 5,
    MULTIPLY = 6,
    SCREEN = 7,
    COLOR_DODGE = 8,
    COLOR_BURN = 9,
    OVERLAY = 10,
    HARD_LIGHT = 11,
    SOFT_LIGHT = 12,
    VIVID_LIGHT = 13,
    LINEAR_LIGHT = 14,
    PIN_LIGHT = 15,
    HARD_MIX = 16,
    DIFFERENCE = 17,
    EXCLUSION = 18,
    HUE = 19,
    SATURATION = 20,
    COLOR = 21,
    VALUE = 22,
};

inline constexpr int kBlendModeCount = 23;
