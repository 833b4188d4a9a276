#pragma once

#include "verandel/gui/Widget.h"

#include <string>

class ofTrueTypeFont;

// One line of text inside the padded rectangle, over the base drawing, turned
// with it about the rectangle's centre. The font is borrowed and must be set
// before the widget is drawn or fitted.
class TextWidget : public Widget
{
public:
    // The baseline sits this share of the text's height below the padded top edge.
    static constexpr float kBaselineShare = 0.9f;

    void draw() override;
    virtual void setRotation(double degrees) { mRotation = degrees; }

    void setText(const std::string& text) { mText = text; }
    const std::string& getText() const { return mText; }
    void setTextColor(const ofColor& color) { mTextColor = color; }
    const ofColor& getTextColor() const { return mTextColor; }
    void setPadding(double padding) { mPadding = padding; }
    double getPadding() const { return mPadding; }
    void setFont(ofTrueTypeFont* font) { mFont = font; }
    double getRotation() const { return mRotation; }

    // Sizes the rectangle to the text plus the padding, keeping its centre. The hit
    // rectangle and icon keep the values of the last setRect.
    void fitToText();

private:
    std::string mText;
    ofColor mTextColor{255, 255, 255, 255};
    double mPadding = 10.0;
    ofTrueTypeFont* mFont = nullptr;
    double mRotation = 0.0;
};
