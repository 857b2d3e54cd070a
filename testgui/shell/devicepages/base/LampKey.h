#pragma once
// A key that cycles its backlight lamp, with the key's button and a small
// lamp box beside it as the item's views: the item moves to its next state,
// every view repaints (not while the page's automatic test runs), then the
// clicked key's view and the lamp box's view repaint, in that order.

#include "testgui/shell/devicepages/base/PageCommands.h"

namespace axo::testgui {

namespace shapes {
void lampKey(const CommandAction&, const ActionScope&);
}  // namespace shapes

// lampBox kNoView: the key has no lamp box.
constexpr CommandAction lampKey(GuiIndicatorItem& item, int lampBox) {
    return {.run = shapes::lampKey, .indicator = &item, .viewId = lampBox};
}

// The views of the item at those controls repaint, in order.
void refreshViewsOf(const GuiItem& item, std::initializer_list<int> controlIds);

}  // namespace axo::testgui
