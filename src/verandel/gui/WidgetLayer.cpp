#include "verandel/gui/WidgetLayer.h"

#include "verandel/gui/Widget.h"

double WidgetLayer::getGlobalAlpha() const
{
    return mParentFadeable ? mAlpha * mParentFadeable->getGlobalAlpha() : mAlpha;
}

void WidgetLayer::addWidget(const std::shared_ptr<Widget>& widget)
{
    mWidgets.push_back(widget);
    widget->setWidgetLayer(this);
    widget->setParentFadeable(this);
}

void WidgetLayer::draw()
{
    // The own opacity decides: the widgets fold the parent's in themselves.
    if (!mVisible || mAlpha <= 0.0)
        return;
    for (std::size_t i = 0; i < mWidgets.size(); ++i)
        mWidgets[i]->draw();
}

void WidgetLayer::update()
{
    if (!mVisible)
        return;
    for (std::size_t i = mWidgets.size(); i-- > 0;) {
        const std::shared_ptr<Widget> widget = mWidgets[i];
        widget->update();
    }
}

bool WidgetLayer::isAnimating() const
{
    if (!mVisible)
        return false;
    for (const std::shared_ptr<Widget>& widget : mWidgets) {
        if (widget->isAnimating())
            return true;
    }
    return false;
}

bool WidgetLayer::onMouse(MouseEvent& e)
{
    if (!takesInput())
        return false;
    // Each widget is held during its call, so a callback that drops it elsewhere
    // does not destroy it while it runs. Every widget sees every event and decides
    // by the consumed flag whether to act.
    for (std::size_t i = mWidgets.size(); i-- > 0;) {
        if (i >= mWidgets.size())
            continue; // a callback shrank the list

        const std::shared_ptr<Widget> widget = mWidgets[i];
        widget->onMouse(e);
    }
    return e.consumed;
}
