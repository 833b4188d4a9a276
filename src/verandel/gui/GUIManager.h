#pragma once

#include "verandel/gui/MouseEvent.h"

#include <memory>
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
    // not; returns whether some widget consumed it.
    bool dispatch(MouseEvent& e);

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
    std::vector<std::shared_ptr<WidgetLayer>> mLayers;
    std::vector<std::shared_ptr<AnimatedDouble>> mAnimations;
    bool mAdvancedTweens = false;
};
