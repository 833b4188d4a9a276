#include "verandel/gui/GUIManager.h"

#include "common/qt/image_loading.h"
#include "kit/ofAppRunner.h"
#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/WidgetLayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

std::shared_ptr<WidgetLayer> GUIManager::createLayer()
{
    return addLayer(std::make_shared<WidgetLayer>(this));
}

std::shared_ptr<WidgetLayer> GUIManager::addLayer(const std::shared_ptr<WidgetLayer>& layer)
{
    mLayers.push_back(layer);
    return mLayers.back();
}

void GUIManager::draw()
{
    check_gl_error(__FILE__, __LINE__);
    for (std::size_t i = 0; i < mLayers.size(); ++i)
        mLayers[i]->draw();
    check_gl_error(__FILE__, __LINE__);
}

void GUIManager::update()
{
    for (std::size_t i = 0; i < mLayers.size(); ++i) {
        const std::shared_ptr<WidgetLayer> layer = mLayers[i];
        layer->update();
    }
}

bool GUIManager::dispatch(MouseEvent& e)
{
    const bool press = e.type == MouseEvent::PRESS;
    const bool release = e.type == MouseEvent::RELEASE;
    if (press) {
        mInSwallowedClick = continuesSwallowedClick(e);
        if (mInSwallowedClick)
            mSwallowedClick->time = e.time; // a burst of clicks goes on from its latest one
        else
            mSwallowedClick.reset();
    }
    // Still offered to every layer, so widgets keep track of the press and release.
    if (mInSwallowedClick && (press || release)) {
        e.consumed = true;
        e.swallowed = true;
    }
    mSwallowRequested = false;
    const std::chrono::steady_clock::time_point offered = std::chrono::steady_clock::now();
    offerToLayers(e);
    if (mSwallowRequested && (press || release)) {
        // The double click's time runs from the end of the action: a slow one (a save, a reload)
        // does not use it up, and the clicks that came meanwhile still belong to it.
        const std::chrono::duration<double> acting = std::chrono::steady_clock::now() - offered;
        mSwallowedClick = Click{e.x, e.y, e.time + acting.count()};
        mInSwallowedClick = press;
    } else if (release) {
        mInSwallowedClick = false;
    }
    return e.consumed;
}

void GUIManager::offerToLayers(MouseEvent& e)
{
    for (std::size_t i = mLayers.size(); i-- > 0;) {
        const std::shared_ptr<WidgetLayer> layer = mLayers[i];
        const bool tookInput = layer->takesInput();
        const bool wasConsumed = e.consumed;
        layer->onMouse(e);
        if (tookInput && !wasConsumed && e.consumed && !layer->takesInput())
            swallowRestOfDoubleClick();
    }
}

bool GUIManager::continuesSwallowedClick(const MouseEvent& press) const
{
    // The earliest the press can have come, against the latest its click can have: a press
    // that waited through a slow frame still belongs to the double click it was made in.
    const double came = press.queuedAfter.value_or(press.time);
    return mSwallowedClick && came - mSwallowedClick->time <= kDoubleClickSeconds &&
           std::hypot(press.x - mSwallowedClick->x, press.y - mSwallowedClick->y) <= kDoubleClickDistance;
}

void GUIManager::addAnimation(const std::shared_ptr<AnimatedDouble>& animation)
{
    if (std::find(mAnimations.begin(), mAnimations.end(), animation) == mAnimations.end())
        mAnimations.push_back(animation);
}

void GUIManager::updateAnimations()
{
    updateAnimations(ofGetLastFrameTime());
}

void GUIManager::updateAnimations(double dt)
{
    mAdvancedTweens = !mAnimations.empty();
    // By position, reading the size afresh: callbacks may add tweens, and one
    // that lands after the current position is advanced in this same walk.
    std::size_t i = 0;
    while (i < mAnimations.size()) {
        const std::shared_ptr<AnimatedDouble> animation = mAnimations[i];
        animation->update(dt);
        if (animation->isFinished())
            mAnimations.erase(mAnimations.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

bool GUIManager::isAnimating() const
{
    if (mAdvancedTweens || !mAnimations.empty())
        return true;
    return std::any_of(mLayers.begin(), mLayers.end(),
                       [](const std::shared_ptr<WidgetLayer>& layer) { return layer->isAnimating(); });
}
