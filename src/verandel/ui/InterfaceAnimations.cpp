/*
 * Builds the timed fades of the painting window as AnimatedDouble tweens that the GUIManager runs,
 * each wiring the tween's value into widget or layer opacity and visibility. Sequences such as
 * splash hold or toast rise, hold and fall are chained: each stage's finish callback creates the
 * next tween and hands it to the manager. Tweens with no update callback serve only as timers.
 * Callbacks hold shared pointers to their widgets and a raw pointer to the manager, so the manager
 * has to outlive any running chain.
 */
#include "verandel/ui/InterfaceAnimations.h"

#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/CycleImageToggleButton.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/ImageButton.h"
#include "verandel/gui/TextWidget.h"
#include "verandel/gui/WidgetLayer.h"

namespace interface_animation {

namespace {

// Starts the tween at its from end, so the first update begins there rather than at an earlier
// value.
std::shared_ptr<AnimatedDouble> tween(double seconds, double from, double to)
{
    auto animation = std::make_shared<AnimatedDouble>(float(seconds));
    animation->setRange(from, to);
    animation->setValue(from);
    return animation;
}

} // namespace

void fade_in_splash(GUIManager& manager, const std::shared_ptr<ImageButton>& picture,
                    std::function<void()> holdEnded)
{
    std::shared_ptr<AnimatedDouble> fadeIn = tween(kSplashFadeSeconds, 0.0, 1.0);
    fadeIn->setOnUpdate([picture](double v) { picture->setAlpha(v); });
    // The finish callback keeps a raw pointer so it can queue the next stage without holding the
    // manager by reference.
    GUIManager* owner = &manager;
    fadeIn->setOnFinished([owner, holdEnded](double) {
        // This tween has no update callback, so its range has no effect: it only counts the hold
        // time before holdEnded.
        std::shared_ptr<AnimatedDouble> hold = tween(kSplashHoldSeconds, 1.0, 0.0);
        hold->setOnFinished([holdEnded](double) { holdEnded(); });
        owner->addAnimation(hold);
    });
    manager.addAnimation(fadeIn);
}

void fade_out_splash(GUIManager& manager, Widget& backdrop, const std::shared_ptr<ImageButton>& picture,
                     const std::shared_ptr<WidgetLayer>& layer)
{
    // The painting shows through at once, and takes the input from now on.
    backdrop.setAlpha(0.0);
    layer->setHiding(true);
    std::shared_ptr<AnimatedDouble> fadeOut = tween(kSplashFadeSeconds, 1.0, 0.0);
    fadeOut->setOnUpdate([picture, layer](double v) {
        picture->setAlpha(v);
        layer->setVisible(v > 0.0);
    });
    manager.addAnimation(fadeOut);
}

void fade_screen(GUIManager& manager, const std::shared_ptr<AnimatedDouble>& fade,
                 const std::shared_ptr<WidgetLayer>& layer, bool visible,
                 const std::shared_ptr<WidgetLayer>& counterpart)
{
    // Starting from the layer's present alpha means a reversal mid-fade continues from where the
    // layer is, for example from 0.6 back down, instead of jumping to an end.
    fade->setValue(layer->getAlpha());
    layer->setHiding(!visible);
    // When showing, the layer is made visible at once so the fade-in frames are drawn. When
    // hiding, it stays visible until an update reports 0.
    if (visible) {
        layer->setVisible(true);
        fade->setRange(0.0, 1.0);
    } else {
        fade->setRange(1.0, 0.0);
    }
    fade->setOnUpdate([layer, counterpart](double v) {
        layer->setAlpha(v);
        layer->setVisible(v > 0.0);
        if (counterpart) {
            counterpart->setAlpha(1.0 - v);
        }
    });
    manager.addAnimation(fade);
}

void show_toast(GUIManager& manager, const std::shared_ptr<TextWidget>& toast, const std::string& text)
{
    toast->setText(text);
    toast->fitToText();
    GUIManager* owner = &manager;
    // All three stages run 0 to 1; the fall stage turns that into falling opacity with 1 - v. The
    // middle stage is only a timer.
    std::shared_ptr<AnimatedDouble> rise = tween(kToastFadeSeconds, 0.0, 1.0);
    rise->setOnUpdate([toast](double v) { toast->setAlpha(v); });
    rise->setOnFinished([owner, toast](double) {
        std::shared_ptr<AnimatedDouble> hold = tween(kToastHoldSeconds, 0.0, 1.0);
        hold->setOnFinished([owner, toast](double) {
            std::shared_ptr<AnimatedDouble> fall = tween(kToastFadeSeconds, 0.0, 1.0);
            fall->setOnUpdate([toast](double v) { toast->setAlpha(1.0 - v); });
            owner->addAnimation(fall);
        });
        owner->addAnimation(hold);
    });
    manager.addAnimation(rise);
}

void fold_toolbar(GUIManager& manager, const std::shared_ptr<WidgetLayer>& toolbar,
                  const std::shared_ptr<CycleImageToggleButton>& toggle, bool collapse)
{
    // v measures how far the toolbar is folded, so collapsing runs it 0 to 1 and expanding runs it
    // 1 to 0.
    std::shared_ptr<AnimatedDouble> fold =
        collapse ? tween(kToolbarSeconds, 0.0, 1.0) : tween(kToolbarSeconds, 1.0, 0.0);
    // A collapsing toolbar stops taking input at once. An expanding one is made visible first so
    // its fade-in frames show.
    if (collapse) {
        toolbar->setHiding(true);
    } else {
        toolbar->setVisible(true);
        toolbar->setHiding(false);
    }
    // At v = 1 the toolbar is transparent and hidden, and the toggle's arrow is turned 180 degrees
    // and dimmed from 0.5 to 0.25.
    fold->setOnUpdate([toolbar, toggle](double v) {
        toolbar->setAlpha(1.0 - v);
        toolbar->setVisible(1.0 - v != 0.0);
        toggle->setRotation(v * 180.0);
        toggle->setAlpha(0.5 - 0.25 * v);
    });
    manager.addAnimation(fold);
}

} // namespace interface_animation
