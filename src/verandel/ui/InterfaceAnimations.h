#pragma once

#include <functional>
#include <memory>
#include <string>

class AnimatedDouble;
class CycleImageToggleButton;
class GUIManager;
class ImageButton;
class TextWidget;
class Widget;
class WidgetLayer;

// The timed appearances of the painting window, all tweens run by the manager, so they
// advance by the frame time.
namespace interface_animation {

constexpr double kSplashFadeSeconds = 0.4;
constexpr double kSplashHoldSeconds = 2.0;
constexpr double kToastFadeSeconds = 0.4;
constexpr double kToastHoldSeconds = 4.0;
constexpr double kToolbarSeconds = 0.3;

// The splash picture fades in, then a hold timer runs and calls holdEnded.
void fade_in_splash(GUIManager& manager, const std::shared_ptr<ImageButton>& picture,
                    std::function<void()> holdEnded);
// The backdrop goes at once; the picture fades out and the layer hides when it reaches 0.
void fade_out_splash(GUIManager& manager, Widget& backdrop, const std::shared_ptr<ImageButton>& picture,
                     const std::shared_ptr<WidgetLayer>& layer);

// Fades a full-window screen in or out from its present opacity with its one fade object;
// the layer is visible exactly while its opacity is above 0 and takes no input once it begins
// to fade out. A counterpart layer, when given, takes the opposite opacity.
void fade_screen(GUIManager& manager, const std::shared_ptr<AnimatedDouble>& fade,
                 const std::shared_ptr<WidgetLayer>& layer, bool visible,
                 const std::shared_ptr<WidgetLayer>& counterpart = nullptr);

// Fits the toast's box to the text about its centre and runs rise, hold and fall.
void show_toast(GUIManager& manager, const std::shared_ptr<TextWidget>& toast, const std::string& text);

// Collapses or expands the toolbar; the toggle's arrow turns and dims with it.
void fold_toolbar(GUIManager& manager, const std::shared_ptr<WidgetLayer>& toolbar,
                  const std::shared_ptr<CycleImageToggleButton>& toggle, bool collapse);

} // namespace interface_animation
