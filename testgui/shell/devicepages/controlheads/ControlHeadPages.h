#pragma once
// The avionics control heads' pages: the GCU 47X keypads (dialogs 220 GCU
// 477, 222 GCU 478, 224 GCU 476, 223 GCU 475, one message map, each
// resource holding part of the keys), the GMC 710 autopilot controller
// (225) and the GMA 350 audio panel (227). Their keys, knobs and joysticks
// are shown by the input poll; the pages test the key backlight lamps: a
// key cycles its lamp, "ALL ON" and "ALL OFF" drive every lamp of the head
// with the display test or blank, and the audio panel drives its volume
// gauge from a slider.

#include <span>

#include "testgui/model/items/GuiItem.h"
#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

// One lamp key: its button, its item and its lamp box (kNoView for none).
struct HeadKey {
    int controlId;
    const char* caption;
    GuiIndicatorItem* item;
    int lampBox;
};

std::span<const HeadKey> gcuKeys();
std::span<const HeadKey> gmc710Keys();
std::span<const HeadKey> gma350Keys();

extern const gui::DialogSpec kGcu477Dialog;
extern const gui::DialogSpec kGcu478Dialog;
extern const gui::DialogSpec kGcu476Dialog;
extern const gui::DialogSpec kGcu475Dialog;
extern const gui::DialogSpec kGmc710Dialog;
extern const gui::DialogSpec kGma350Dialog;

enum Gma350ControlId : int {
    IDC_GMA_ALL_ON = 2939,
    IDC_GMA_ALL_OFF = 2940,
    IDC_GMA_VOLUME_SLIDER = 2951,
    IDC_GMA_VOLUME_VALUE = 2952,
};

// What the three kinds of head share: the lamps of the head and all on / all off.
class ControlHeadPage : public ConstructedPage {
public:
    ControlHeadPage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands,
                    std::span<const HeadKey> keys);

    void allOff();
    void allOn();

protected:
    // After the lamps took their state, before every view repaints.
    virtual void afterAllLamps(bool /*on*/) {}

private:
    void setAll(int state);
    std::span<const HeadKey> keys_;
};

class CGCU47XDialog : public ControlHeadPage {
protected:
    CGCU47XDialog(const gui::DialogSpec& resource, PageServices& services);
};

class CGCU477Dialog : public CGCU47XDialog {
public:
    explicit CGCU477Dialog(PageServices& services);
};

class CGCU478Dialog : public CGCU47XDialog {
public:
    explicit CGCU478Dialog(PageServices& services);
};

class CGCU476Dialog : public CGCU47XDialog {
public:
    explicit CGCU476Dialog(PageServices& services);
};

class CGCU475Dialog : public CGCU47XDialog {
public:
    explicit CGCU475Dialog(PageServices& services);
};

class CGMC710Dialog : public ControlHeadPage {
public:
    explicit CGMC710Dialog(PageServices& services);
};

class CGMA350AudioPanelDialog : public ControlHeadPage {
public:
    explicit CGMA350AudioPanelDialog(PageServices& services);

    void volumeSliderReleased();

protected:
    void afterAllLamps(bool on) override;
    void addHandlers(gui::MessageMap& messages) override;
};

}  // namespace axo::testgui
