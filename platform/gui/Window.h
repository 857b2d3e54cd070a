#pragma once
// A dialog or page built from a DialogSpec, with its controls addressed
// through ControlSurface.

#include <span>
#include <string>
#include <string_view>

#include "platform/gui/ControlSurface.h"
#include "platform/gui/DialogSpec.h"

namespace axo::gui {

class Window : public ControlSurface {
public:
    virtual int dialogId() const = 0;
    virtual void setTitle(std::string_view title) = 0;
    virtual std::string title() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    // Ends the window's modal run (Toolkit::run), as the dialog's cancel does.
    virtual void close() = 0;
    // Controls placed after the window was made, at their rows and columns
    // (a page that grows with what its devices report); captions are
    // copied, and an id the window already has is left as it is.
    virtual void addControls(std::span<const ControlSpec> controls) = 0;
    // Once the window's pages grew (the start's pages stand, a later panel's
    // larger page came): a top-level window that is shown, and that its
    // user has neither resized nor maximised, grows to the size it wants,
    // its frame within its screen's room. Nothing for a page, or a window not
    // shown yet (its show opens it at the size it wants).
    virtual void takeWantedSize() = 0;
};

}  // namespace axo::gui
