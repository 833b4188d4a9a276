/*
 * Sizes the rectangle to its text and draws the text over the base drawing, with both turned
 * together about the rectangle's centre.
 */
#include "verandel/gui/TextWidget.h"

#include "kit/ofGraphics.h"
#include "kit/ofTrueTypeFont.h"

void TextWidget::fitToText()
{
    if (!mFont)
        return;
    const float padding = static_cast<float>(mPadding);
    const float width = mFont->stringWidth(mText) + 2.0f * padding;
    const float height = mFont->stringHeight(mText) + 2.0f * padding;
    // The centre stays put, because half the change goes to each side. Shrinking a width of 100 to
    // 80 moves x right by 10.
    mRect.x += (static_cast<int>(mRect.width) - width) / 2.0f;
    mRect.width = width;
    mRect.y += (static_cast<int>(mRect.height) - height) / 2.0f;
    mRect.height = height;
}

void TextWidget::draw()
{
    const double alpha = getGlobalAlpha();
    const ofPoint centre = mRect.getCenter();
    const bool rotated = mRotation != 0.0;
    // Translating to the centre, rotating and translating back turns everything drawn below about
    // the centre. The inner push is taken only when rotated, and the conditional pop matches it.
    ofPushMatrix();
    ofTranslate(centre);
    if (rotated) {
        ofPushMatrix();
        ofRotateZ(static_cast<float>(mRotation));
    }
    ofTranslate(-centre.x, -centre.y);
    Widget::draw();
    // From here, text coordinates are relative to the rectangle's top-left corner.
    ofTranslate(mRect.x, mRect.y);
    if (mFont && mTextColor.a * alpha > 0.0) {
        const float padding = static_cast<float>(mPadding);
        ofFill();
        ofSetColor(mTextColor, scaled_alpha(mTextColor, alpha));
        mFont->drawString(mText, padding, padding + kBaselineShare * mFont->stringHeight(mText));
    }
    if (rotated)
        ofPopMatrix();
    ofPopMatrix();
}
