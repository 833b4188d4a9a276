#pragma once

struct PaintingWidgets;
class UIMetrics;

// What the layout of the painting window depends on: the window, the interface scale and the
// metrics' sizes.
struct LayoutInput
{
    int windowW = 0;
    int windowH = 0;
    float scale = 1.0f;
    int buttonSize = 50;
    int margin = 6;
    int optionSpacing = 6;
    int panelWidth = 260;

    static LayoutInput from(const UIMetrics& metrics, int windowW, int windowH, float uiScale);
};

// Places every control of the painting window: full-window screens, a row of eight round
// buttons at the top (four each side of the centre, the toolbar toggle between them), the
// rotation strip along the bottom, and the glow and brush panels centred under the toolbar.
// Moves widgets only; labels keep their own sizes.
void layout_painting_widgets(PaintingWidgets& w, const LayoutInput& in);
