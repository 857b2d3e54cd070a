#pragma once
// What one page's handlers send through: the library and the model's output
// routines as the page sees them, so that its outputs reach its own panels
// only. The library sends an item's command to every panel that carries
// the item on that selector, whichever page shows it; where a panel of
// another page carries it too, the page sends the same output report to
// each of its own carriers (SetHidCommand) instead, and asks the support
// queries of its own panels. Where no other page's panel carries the item,
// and on a page of no panel (the joystick list), the item call goes as it is.
// It keeps what the page's outputs show, so that a panel of the page that
// comes back (plugged in again) is sent it, whether the page stood meanwhile
// or is made anew.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hidcore/device/HidRecords.h"
#include "testgui/model/items/GuiItem.h"
#include "testgui/model/library/ForwardingVormel.h"
#include "testgui/model/outputs/AnnunciatorPanels.h"
#include "testgui/model/outputs/GearLights.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/model/outputs/PowerLamps.h"
#include "testgui/model/views/GuiControlView.h"
#include "testgui/shell/devicepages/base/PageServices.h"
#include "testgui/shell/devicepages/base/PageShownOutputs.h"

namespace axo::testgui {

class CAXODialog;

class PagePanelsVormel : public ForwardingVormel {
public:
    PagePanelsVormel(VormelApi& library, const AXODialogMgr& manager, const CAXODialog& page, DevicePageState& state)
        : ForwardingVormel(library), manager_(manager), page_(page), state_(state) {}

    int IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsActuatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) override;
    int IsBlankingSupported(std::uint16_t blankId) override;

    int SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) override;
    int TurnOnIndicator(std::uint8_t selector, std::uint16_t item) override;
    int TurnOffIndicator(std::uint8_t selector, std::uint16_t item) override;
    int TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) override;
    int TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) override;
    int SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) override;
    int SetActuator(std::uint8_t selector, std::uint16_t item, int value) override;
    int SetElevatorTrim(int value) override;
    int SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) override;
    int SetMarkerBeaconIndicators(std::uint8_t value) override;
    int EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                             int decimalPosition, std::uint8_t flagBit) override;
    int EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                   int decimalPosition, std::uint8_t flagBit) override;
    // The page's own gauges, in the page's device order: their ends, each
    // own gauge's level between its own ends (as the library scales it), and
    // the raw value to own gauge number `segment` (from 0), or its first.
    int GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums, int* maximums,
                               int capacity) override;
    int SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) override;
    int SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment, int rawValue) override;
    int BlankDevice(std::uint8_t blankId) override;
    int SetMetadata(std::uint8_t subCode, std::uint8_t value) override;

    // What the outputs of the panel's pages (this one among them) show,
    // sent to the panel (one that came back), in the order they were sent:
    // each output and blank where it went before, each gauge between the
    // panel's own ends. 0 when all were queued.
    int resendTo(int device);
    // The state of an indicator item the page shows: that of the value it
    // last sent the item (on the first of its selectors it sent), else the
    // item's first; none before the page is the manager's.
    std::optional<int> sentState(const GuiIndicatorItem& item) const;

private:
    // The item call where no other page's panel carries the item, else the
    // command to each of the page's own carriers: 0 when all were queued.
    int send(ShownItem item, std::uint8_t selector, const HidCommand& command, const std::function<int()>& itemCall);
    int supported(ShownItem item, std::uint8_t selector, const std::function<int()>& query) const;
    struct OwnGauge {
        int device;
        int minimum;
        int maximum;
    };
    // The page's panels that show the gauge, when a panel of another page
    // shows it too; none otherwise.
    std::optional<std::vector<OwnGauge>> ownGauges(std::uint8_t selector, std::uint16_t item);
    // A page's panels that show the gauge, in the page's device order.
    std::vector<OwnGauge> pageGauges(const CAXODialog& page, std::uint8_t selector, std::uint16_t item);
    int sendToGauge(const OwnGauge& gauge, const HidCommand& command);
    using Reach = PageShownOutputs::Reach;
    bool reaches(int device, const HidCommand& command, Reach reach);
    int resendGauge(int device, const HidCommand& gauge, int perMille);
    int resendRawGauge(const CAXODialog& page, int device, const PageShownOutputs::RawGauge& gauge);

    // What the page's outputs show, kept by the page's dialog id and
    // selector (none before the manager gave it them).
    std::optional<PageShownOutputs::PageKey> pageKey() const;
    void note(const HidCommand& command, Reach reach);

    const AXODialogMgr& manager_;
    const CAXODialog& page_;
    DevicePageState& state_;
};

// The model's routines with the output context on the page's library.
class PageRoutines : public ModelRoutines {
public:
    PageRoutines(ModelRoutines& routines, VormelApi& library) : inner_(routines), library_(library) {}

    void attach(AXODialogMgr& manager, VormelApi& library) override { inner_.attach(manager, library); }
    void detach() override { inner_.detach(); }
    void setPassWanted(std::function<void()> wanted) override { inner_.setPassWanted(std::move(wanted)); }
    void bindItemsToControls() override { inner_.bindItemsToControls(); }
    void pollInputs() override { inner_.pollInputs(); }
    void forceRefresh() override { inner_.forceRefresh(); }
    void setJetMasterPanelCount(int count) override { inner_.setJetMasterPanelCount(count); }
    void setAnnunciatorLayoutId(int layoutId) override { inner_.setAnnunciatorLayoutId(layoutId); }
    void refreshAllControlViews() override { inner_.refreshAllControlViews(); }
    void refreshPowerCaptions() override { inner_.refreshPowerCaptions(); }
    void showClockCaption() override { onPageContext(&testgui::showClockCaption); }
    void show737Annunciators() override { onPageContext(&testgui::show737Annunciators); }
    void showB200Annunciators() override { onPageContext(&testgui::showB200Annunciators); }
    void showGearLights() override { onPageContext(&testgui::showGearLights); }
    void showFlapIndicators() override { onPageContext(&testgui::showFlapIndicators); }
    void blankAllDisplays(int deviceIndex) override { inner_.blankAllDisplaysThrough(library_, deviceIndex); }
    void showAltVsMode(int mode) override { inner_.showAltVsModeThrough(library_, mode); }
    int getAltVsMode() override { return inner_.getAltVsMode(); }
    void resetAvionicsStackItems(std::uint8_t noRepaint) override {
        inner_.resetAvionicsStackItemsThrough(library_, noRepaint);
    }
    void sendPowerLights() override { inner_.sendPowerLights(); }
    void sendAvionicsLights() override { inner_.sendAvionicsLights(); }
    void sendSimPowerLights() override { inner_.sendSimPowerLights(); }
    int togglePower() override { return inner_.togglePower(); }
    int toggleAvionics() override { return inner_.toggleAvionics(); }
    int toggleSimPower() override { return inner_.toggleSimPower(); }
    int toggleHotBus() override { return inner_.toggleHotBus(); }
    void setBacklightGroup(int group) override { inner_.setBacklightGroup(group); }
    int getBacklightGroup() override { return inner_.getBacklightGroup(); }
    void setBacklightLevel(int level) override { inner_.setBacklightLevel(level); }
    std::string leverAssignmentName(int code) override { return inner_.leverAssignmentName(code); }
    // The model's context, its library the page's.
    OutputContext* outputContext() override;
    PollState* pollState() override { return inner_.pollState(); }

private:
    // The routines a page runs paint and send on its context.
    void onPageContext(void (*routine)(OutputContext&)) {
        if (OutputContext* context = outputContext()) routine(*context);
    }

    ModelRoutines& inner_;
    VormelApi& library_;
    std::optional<OutputContext> context_;
};

// A page's services: those of the main dialog, with the page's library and
// routines in them (the pause stays the main dialog's, which tests replace).
class PagePanelsServices {
public:
    PagePanelsServices(PageServices& shared, const CAXODialog& page);
    PagePanelsServices(const PagePanelsServices&) = delete;
    PagePanelsServices& operator=(const PagePanelsServices&) = delete;

    PageServices& services() { return services_; }
    // What the panel's pages show, sent to the panel (one that came back).
    int resendTo(int device) { return library_.resendTo(device); }
    std::optional<int> sentState(const GuiIndicatorItem& item) const { return library_.sentState(item); }

private:
    PagePanelsVormel library_;
    PageRoutines routines_;
    PageServices services_;
};

}  // namespace axo::testgui
