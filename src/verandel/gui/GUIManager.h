#pragma once

#include "verandel/gui/MouseEvent.h"

#include <memory>
#include <optional>
#include <vector>

class AnimatedDouble;
class WidgetLayer;

// The stack of layers and the running tweens: the toolkit's entry point for the
// frame loop. Layers added first are drawn lowest; the last one gets pointer
// events first. Per frame the application calls update, updateAnimations and
// later draw; pointer events arrive through dispatch.
class GUIManager
{
public:
    // A new layer of this manager, on top of the stack.
    std::shared_ptr<WidgetLayer> createLayer();
    // A layer made elsewhere, on top of the stack.
    std::shared_ptr<WidgetLayer> addLayer(const std::shared_ptr<WidgetLayer>& layer);
    int getLayerCount() const { return static_cast<int>(mLayers.size()); }
    // Bottom to top.
    const std::vector<std::shared_ptr<WidgetLayer>>& getLayers() const { return mLayers; }

    void draw();
    void update();
    // Every layer from the top down that takes input sees the event, consumed or
    // not; returns whether some widget consumed it. A click that closes the layer it
    // landed on is that layer's whole, as swallowRestOfDoubleClick says.
    bool dispatch(MouseEvent& e);
    // For a callback run by the press or release being dispatched, whose action changes what
    // lies under the pointer (rebuilds, moves or brings in widgets): that click is the action's
    // whole. Its release, and the further clicks of the same double click, reach every layer
    // consumed and swallowed, so no widget calls a callback on them.
    void swallowRestOfDoubleClick() { mSwallowRequested = true; }
    // How close in time and place a click follows the previous one to belong to the same
    // double click. After an action's whole click the time counts from the action's end, and a
    // press counts from the earliest it can have come (MouseEvent::queuedAfter).
    static constexpr double kDoubleClickSeconds = 0.4;
    static constexpr float kDoubleClickDistance = 6.0f;

    // Starts driving a tween; one already running is not added twice.
    void addAnimation(const std::shared_ptr<AnimatedDouble>& animation);
    // Advances every running tween by the last frame time.
    void updateAnimations();
    // The same by a given time step; finished tweens leave the list.
    void updateAnimations(double dt);
    // A tween runs, a layer animates, or the last updateAnimations advanced a tween: layers read
    // their tweens in update(), before the tweens step, so they show a tween's end a frame later.
    bool isAnimating() const;

private:
    struct Click
    {
        float x;
        float y;
        double time;
    };
    // Offers the event to the layers; a layer that takes it and then stops taking input
    // swallows the rest of the click.
    void offerToLayers(MouseEvent& e);
    bool continuesSwallowedClick(const MouseEvent& press) const;

    std::vector<std::shared_ptr<WidgetLayer>> mLayers;
    // The latest click, or further click of its double click, since one was an action's whole.
    std::optional<Click> mSwallowedClick;
    // The button of a click that belongs to a swallowed one is still down.
    bool mInSwallowedClick = false;
    // A callback of the event being dispatched asked for the rest of its click.
    bool mSwallowRequested = false;
    std::vector<std::shared_ptr<AnimatedDouble>> mAnimations;
    bool mAdvancedTweens = false;
};
