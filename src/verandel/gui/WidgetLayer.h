#pragma once

#include "verandel/gui/Fadeable.h"
#include "verandel/gui/MouseEvent.h"

#include <memory>
#include <vector>

class GUIManager;
class Widget;

// One sheet of the interface, shown, hidden and faded as a whole. Widgets are
// drawn first to last and offered pointer events last to first, so the widget
// added last lies on top.
class WidgetLayer : public Fadeable
{
public:
    explicit WidgetLayer(GUIManager* manager) : mGUIManager(manager) {}
    WidgetLayer(const WidgetLayer&) = delete;
    WidgetLayer& operator=(const WidgetLayer&) = delete;

    void setAlpha(double alpha) override { mAlpha = alpha; }
    double getAlpha() const override { return mAlpha; }
    double getGlobalAlpha() const override;
    void setParentFadeable(Fadeable* parent) override { mParentFadeable = parent; }

    virtual ~WidgetLayer() = default;
    // Only while visible with an own opacity above 0.
    virtual void draw();
    // Only while visible; last widget first.
    virtual void update();
    // Some widget of the visible layer is.
    virtual bool isAnimating() const;
    // Only a layer that takes input sees events; opacity plays no part. Returns
    // whether the event is consumed.
    virtual bool onMouse(MouseEvent& e);

    // The widget joins the layer after the ones already in it; its own
    // setWidgetLayer may add further widgets, which land after it.
    void addWidget(const std::shared_ptr<Widget>& widget);
    const std::vector<std::shared_ptr<Widget>>& getWidgets() const { return mWidgets; }

    // Hidden, the layer is done with any hiding it had begun.
    void setVisible(bool visible)
    {
        mVisible = visible;
        mHiding = mHiding && visible;
    }
    bool isVisible() const { return mVisible; }
    // A layer that has begun to hide still draws while it fades out, but what the user does
    // next is meant for what shows after it: it takes no pointer or key input. Beginning to
    // show again ends that.
    void setHiding(bool hiding) { mHiding = hiding && mVisible; }
    bool isHiding() const { return mHiding; }
    bool takesInput() const { return mVisible && !mHiding; }
    GUIManager* getGUIManager() const { return mGUIManager; }
    Fadeable* getParentFadeable() const { return mParentFadeable; }

protected:
    std::vector<std::shared_ptr<Widget>> mWidgets;
    double mAlpha = 1.0;
    Fadeable* mParentFadeable = nullptr;
    GUIManager* mGUIManager;
    bool mVisible = true;
    bool mHiding = false;
};
