/*
 * A top strip with four equally sized buttons and a centred title. The constructor makes the
 * buttons at height kButtonTop. setRect stores the strip's rectangle and then runs layout, which
 * places the buttons by the strip width and the interface scale. draw fills the strip before
 * painting the children. onMouse only forwards the event.
 */
#include "verandel/artwork/WidgetGalleryToolbar.h"

#include "kit/ofGraphics.h"
#include "verandel/UIMetrics.h"

WidgetGalleryToolbar::WidgetGalleryToolbar()
{
    const UIMetrics& metrics = UIMetrics::instance();
    // All four share one side length, so layout can read it from any of them.
    const float side = 0.9f * metrics.mButtonSize;
    auto makeButton = [&](const char* image) {
        auto button = std::make_shared<ImageButton>();
        button->setImageScale(metrics.mIconScale);
        button->setImageColor(metrics.mIconColor);
        button->setRect(ofRectangle(0, kButtonTop, side, side));
        button->setAlpha(1.0);
        button->setParentFadeable(this);
        button->setImagePath(image);
        return button;
    };
    mExitButton = makeButton(":/icons/gallery-exit.png");
    mWindowButton = makeButton(":/icons/gallery-window.png");
    mHelpButton = makeButton(":/icons/help.png");
    mNewButton = makeButton(":/icons/gallery-new.png");
    mTitle = std::make_shared<TextWidget>();
    mTitle->setRect(ofRectangle(0, 0, 10, 10));
}

int WidgetGalleryToolbar::getHeight() const
{
    // For example, a side of 45 gives 45 + 2 * 15 = 75, truncated to an int. It depends on the
    // exit button's height, set in the constructor.
    return static_cast<int>(mExitButton->getRect().height + 2.0f * kButtonTop);
}

void WidgetGalleryToolbar::setRect(const ofRectangle& rect)
{
    Widget::setRect(rect);
    layout();
}

void WidgetGalleryToolbar::layout()
{
    const float width = mRect.width;
    const float s = UIMetrics::instance().mScale;
    const float side = mNewButton->getRect().width;
    auto placeAt = [](ImageButton& button, float x) {
        ofRectangle r = button.getRect();
        r.x = x;
        button.setRect(r);
    };
    placeAt(*mNewButton, 15.0f * s);
    // The three buttons are right-aligned with 5 * s between them. With width 1000, side 45 and s
    // 1, they sit at 840, 890 and 940, which leaves 15 px at the right.
    placeAt(*mHelpButton, width - 3.0f * side - 25.0f * s);
    placeAt(*mWindowButton, width - 2.0f * side - 20.0f * s);
    placeAt(*mExitButton, width - side - 15.0f * s);

    // Centred on the strip and on the row of buttons.
    ofRectangle title = mNewButton->getRect();
    title.x = (width - title.width) * 0.5f;
    mTitle->setRect(title);
    mTitle->fitToText();
}

void WidgetGalleryToolbar::draw()
{
    ofFill();
    ofSetColor(30, 30, 30, 255);
    ofDrawRectangle(mRect);
    mExitButton->draw();
    mWindowButton->draw();
    mHelpButton->draw();
    mNewButton->draw();
    mTitle->draw();
}

bool WidgetGalleryToolbar::onMouse(MouseEvent& e)
{
    // Every button sees the event whether or not an earlier one consumed it, and the toolbar adds
    // no consumption of its own.
    mExitButton->onMouse(e);
    mWindowButton->onMouse(e);
    mHelpButton->onMouse(e);
    mNewButton->onMouse(e);
    return e.consumed;
}
