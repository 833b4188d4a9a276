#pragma once

// How the kaleidoscope repeats the source triangle. The values are stored in the
// application state and, by name, in artwork files, so they must not change.
enum SymmetryType
{
    CIRCLE = 0,
    KALEIDO_HEXAGON = 1,
    KALEIDO_SQUARE = 2,
    HEXAGON = 3,
    SQUARE = 4
};

constexpr int SYMMETRY_TYPE_COUNT = 5;

// The symmetry selector's entries in order; HEXAGON has none.
constexpr int SYMMETRY_SELECTOR_TYPES[] = {CIRCLE, KALEIDO_HEXAGON, SQUARE, KALEIDO_SQUARE};

// The square types fold with 4 segments and a polygon turned by half a segment.
constexpr bool is_square_symmetry(int type)
{
    return type == KALEIDO_SQUARE || type == SQUARE;
}
