#pragma once
// The stand-alone Hobbs meter (dialog 235): one switch and its caption, on
// a program-wide byte of its own. Making the page switches the meter off.

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

extern const gui::DialogSpec kHobbsDialog;

class CHobbsDialog : public ConstructedPage {
public:
    explicit CHobbsDialog(PageServices& services);
};

}  // namespace axo::testgui
