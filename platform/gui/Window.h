#pragma once
// A dialog or page built from a DialogSpec, with its controls addressed
// through ControlSurface.

#include <string>
#include <string_view>

#include "platform/gui/ControlSurface.h"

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
};

}  // namespace axo::gui
