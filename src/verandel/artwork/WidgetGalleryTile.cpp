/*
 * A thumbnail button for one artwork that owns two corner buttons and a caption as child
 * fadeables, whose opacity multiplies with the tile's own. setRect places them over the thumbnail.
 * onMouse offers each event to the buttons before the tile and points the hover tween in or out.
 * update steps that tween by one frame and copies its value into the opacity of all three, and
 * draw paints them over the thumbnail.
 */
#include "verandel/artwork/WidgetGalleryTile.h"

#include "verandel/UIMetrics.h"

namespace {

std::shared_ptr<ImageButton> make_corner_button(Fadeable* parent, float side, const std::string& image)
{
    const UIMetrics& metrics = UIMetrics::instance();
    auto button = std::make_shared<ImageButton>();
    button->setIconPath(metrics.mIconBackgroundPath);
    button->setImageScale(metrics.mIconScale);
    button->setImageColor(ofColor(200, 255));
    button->setImagePath(image);
    button->setRect(ofRectangle(0, 0, side, side));
    // Hidden until the pointer comes over the tile, because update sets this from the hover tween.
    button->setAlpha(0.0);
    button->setParentFadeable(parent);
    return button;
}

} // namespace

WidgetGalleryTile::WidgetGalleryTile(ofTrueTypeFont* font, const std::string& caption)
    : mCaption(std::make_unique<TextWidget>())
{
    const float side = 0.65f * UIMetrics::instance().mButtonSize;
    mDeleteButton = make_corner_button(this, side, ":/icons/delete-2.png");
    mDuplicateButton = make_corner_button(this, side, ":/icons/duplicate.png");

    mCaption->setFont(font);
    mCaption->setAlpha(0.0);
    mCaption->setParentFadeable(this);
    mCaption->setFillColor(ofColor(0, 0, 0, 0));
    mCaption->setTextColor(ofColor(127, 127, 127, 255));
    mCaption->setText(caption);
    mCaption->fitToText();

    // Setting the range first and then value 0 puts the elapsed time at (0 - 1) / (0 - 1) * 6 = 6,
    // so the tile starts finished and isAnimating is false.
    mHover.setRange(1.0, 0.0);
    mHover.setValue(0.0);
}

void WidgetGalleryTile::setRect(const ofRectangle& rect)
{
    ImageButton::setRect(rect);

    ofRectangle button = mDeleteButton->getRect();
    // Right-aligned with an inset: a tile at x 0 and width 200 with 40 px buttons puts the delete
    // button at x 150.
    button.x = rect.getRight() - button.width - kButtonInset;
    button.y = rect.getTop() + kButtonInset;
    mDeleteButton->setRect(button);
    button.y += button.height + kButtonGap;
    mDuplicateButton->setRect(button);

    ofRectangle caption = mCaption->getRect();
    // Centred horizontally, with its bottom kCaptionLift above the tile's bottom.
    caption.x = rect.getCenter().x - caption.width * 0.5f;
    caption.y = rect.getBottom() - caption.height - kCaptionLift;
    mCaption->setRect(caption);
}

bool WidgetGalleryTile::onMouse(MouseEvent& e)
{
    // The buttons come first and block what they take, so a tap on one never opens the
    // artwork; they answer whatever their opacity.
    mDeleteButton->onMouse(e);
    mDuplicateButton->onMouse(e);
    Widget::onMouse(e);
    if (isInside(e.x, e.y)) {
        // Reversing the range keeps the value, so a fade turns back where it stands: leaving at
        // 0.5 gives elapsed (0.5 - 1) / (0 - 1) * 6 = 3, which means 3 more frames to 0.
        mHover.setRange(0.0, 1.0);
    } else {
        mHover.setRange(1.0, 0.0);
    }
    return e.consumed;
}

void WidgetGalleryTile::update()
{
    Widget::update();
    // One unit per call against a duration of kHoverFrames, so the fade counts frames, not
    // seconds.
    mHover.update(1.0);
    const double hover = mHover.getValue();
    mDeleteButton->setAlpha(hover);
    mDeleteButton->update();
    mDuplicateButton->setAlpha(hover);
    mDuplicateButton->update();
    mCaption->setAlpha(hover);
    mCaption->update();
}

void WidgetGalleryTile::draw()
{
    ImageButton::draw();
    mDeleteButton->draw();
    mDuplicateButton->draw();
    mCaption->draw();
}
