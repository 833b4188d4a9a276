#pragma once

#include "kit/ofColor.h"
#include "kit/ofRectangle.h"
#include "kit/ofTexture.h"
#include "kit/ofVec2f.h"
#include "verandel/gui/Fadeable.h"
#include "verandel/gui/MouseEvent.h"

#include <functional>
#include <iosfwd>
#include <string>

class GUIManager;
class WidgetLayer;

// The base of every on-screen control: a rectangle with an optional icon, fill and
// border in a rectangular, rounded or elliptical shape, reporting presses, taps and
// presses or releases outside it. onMouse hit-tests, updates the press state and
// fires callbacks; draw only reads state.
//
// Callbacks fired by an event sequence on an enabled widget (event not consumed):
//   press inside                      -> onClick (the press is noted)
//   press inside, release inside < 4 px away  -> onClick, then onTap
//   press inside, release inside >= 4 px away -> onClick only
//   press outside                     -> onPressOutside (the press is still noted)
//   release outside                   -> onReleaseOutside
// A swallowed press or release (the rest of a click an action took whole) fires nothing; the
// press is still noted.
class Widget : public Fadeable
{
public:
    // A release closer than this to its press (in window pixels) is a tap.
    static constexpr float kTapDistance = 4.0f;

    Widget() = default;
    Widget(const ofRectangle& rect, double cornerRadius, const ofColor& fillColor,
           std::function<void()> onClick, bool blocksEvents);
    Widget(const Widget&) = default;
    Widget& operator=(const Widget&) = default;
    virtual ~Widget() = default;

    void setup(const ofRectangle& rect, double cornerRadius, const ofColor& fillColor,
               std::function<void()> onClick, bool blocksEvents);

    void setAlpha(double alpha) override { mAlpha = alpha; }
    double getAlpha() const override { return mAlpha; }
    double getGlobalAlpha() const override;
    void setParentFadeable(Fadeable* parent) override { mParentFadeable = parent; }

    // "name:<name> rect:<x>,<y>_<w>x<h>".
    virtual std::ostream& print(std::ostream& out) const;
    virtual void draw();
    // Per-frame hook.
    virtual void update() {}
    // Whether the next update() could change what draw() shows, with no event in between.
    virtual bool isAnimating() const { return false; }
    // Returns whether the event is consumed.
    virtual bool onMouse(MouseEvent& e);
    // Also takes the layer's manager.
    virtual void setWidgetLayer(WidgetLayer* layer);
    // Strictly inside the hit rectangle: a point on its edge is outside.
    virtual bool isInside(float x, float y) const;
    virtual void setRect(const ofRectangle& rect);
    virtual void setX(int x) { mRect.x = static_cast<float>(x); }
    virtual void setY(int y) { mRect.y = static_cast<float>(y); }
    virtual bool isHovered() const { return mHovered; }

    void setOnClick(std::function<void()> callback) { mOnClick = std::move(callback); }
    void setOnTap(std::function<void()> callback) { mOnTap = std::move(callback); }
    void setOnPressOutside(std::function<void()> callback) { mOnPressOutside = std::move(callback); }
    void setOnReleaseOutside(std::function<void()> callback) { mOnReleaseOutside = std::move(callback); }

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    void setBlocksEvents(bool blocks) { mBlocksEvents = blocks; }
    // Half opacity and disabled; turning it off restores the opacity it saved.
    void setDisabledLook(bool on);

    void setFillColor(const ofColor& color) { mFillColor = color; }
    const ofColor& getFillColor() const { return mFillColor; }
    void setBorderColor(const ofColor& color) { mBorderColor = color; }
    void setIconColor(const ofColor& color) { mIconColor = color; }
    const ofColor& getIconColor() const { return mIconColor; }
    void setBorderWidth(double width);
    // 0 or less: rectangle; below the width: rounded rectangle; else ellipse.
    void setCornerRadius(float radius) { mCornerRadius = radius; }
    void setIconPath(const std::string& path);

    ofRectangle getRect() const { return mRect; }
    ofRectangle getHitRect() const { return mHitRect; }
    // The hit rectangle is the drawing rectangle scaled about its centre; scales
    // of 0 or less are ignored.
    void setHitScale(float sx, float sy);
    void setHitScale(const ofVec2f& scale) { setHitScale(scale.x, scale.y); }
    void setHitScale(float s) { setHitScale(s, s); }
    ofVec2f getHitScale() const { return {mHitScaleX, mHitScaleY}; }
    // An explicit hit rectangle, kept until a hit scale is set again.
    void setHitRect(const ofRectangle& rect);
    void updateHitRect();

protected:
    // The icon is fetched at one and a half times the rectangle's size and drawn shrunk into it.
    void reloadIcon();
    // The rectangle, rounded rectangle or ellipse of the box, as the corner radius
    // and the drawing rectangle's width choose.
    void drawShape(const ofRectangle& box) const;

    bool mBlocksEvents = true;
    std::function<void()> mOnClick;
    std::function<void()> mOnTap;
    std::function<void()> mOnPressOutside;
    std::function<void()> mOnReleaseOutside;
    double mAlpha = 1.0;
    double mSavedAlpha = 1.0;
    Fadeable* mParentFadeable = nullptr;
    bool mEnabled = true;
    bool mDisabledLook = false;
    bool mHovered = false;
    GUIManager* mGUIManager = nullptr;
    WidgetLayer* mWidgetLayer = nullptr;
    ofRectangle mRect;
    ofRectangle mHitRect;
    float mHitScaleX = 1.0f;
    float mHitScaleY = 1.0f;
    double mCornerRadius = 0.0;
    double mBorderWidth = 0.0;
    ofColor mFillColor{0, 0, 0, 0};
    ofColor mBorderColor{0, 0, 0, 0};
    ofColor mIconColor{255, 255, 255, 255};
    std::string mIconPath;
    ofTexture mIcon;
    bool mPressed = false;
    ofVec2f mPressPos;
    std::string mName;

private:
    // The callbacks of a press or release that is not swallowed, before the press state changes.
    void firePress(MouseEvent& e, bool inside);
    void fireRelease(MouseEvent& e, bool inside);
};

// Opacity products become 8-bit alphas by truncation.
inline int scaled_alpha(const ofColor& color, double alpha)
{
    return static_cast<int>(color.a * alpha);
}
