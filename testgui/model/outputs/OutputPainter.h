#pragma once
// What the output routines need of the page manager beyond what views use:
// a plain text and a slider position on every window that has the control.
// The shell's page manager implements it.

#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

class OutputPainter : public ViewPainter {
public:
    virtual void setControlText(int controlId, const char* text) = 0;
    virtual void setSliderPos(int controlId, int position) = 0;
};

}  // namespace axo::testgui
