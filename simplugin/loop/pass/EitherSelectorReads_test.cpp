// One reading of a control carried on selectors 0 and 1: selector 0's,
// selector 1's when only that one changed, a change on selector 1 kept for
// the next read while selector 0 reports one, and a control on selector 1
// alone present.

#include "simplugin/loop/pass/EitherSelectorReads.h"

#include "simplugin/testsupport/FlightPassScenario.h"

#include <string>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::PanelItem;
using testing::switchItem;

constexpr std::uint16_t kAudioPanel = 0xC200;
constexpr std::uint16_t kBoth = SWITCH_G1000_DISPLAY_BACKUP;  // on selectors 0 and 1
constexpr std::uint16_t kCopilotOnly = SWITCH_DME_SELECTOR;   // on selector 1 only
constexpr std::uint16_t kNowhere = SWITCH_DME_MODE1;

enum class Read { kSwitch, kButton };

struct Step {
    std::string what;
    std::vector<PanelItem> moved;  // before the read
    Read read;
    std::uint16_t item;
    int result;
    std::uint8_t value;  // the position or the press count
};

class EitherSelectorReadsTest : public FlightPassScenario {
protected:
    int readOnce(const Step& step, std::uint8_t& value) {
        return step.read == Read::kSwitch ? getSwitchChangeEitherSelector(*devices, step.item, value)
                                          : getButtonChangeEitherSelector(*devices, step.item, value);
    }
};

TEST_F(EitherSelectorReadsTest, SelectorZeroFirstThenSelectorOneWhenOnlyItChanged) {
    EmulatedPanel& panel = addPanel(kAudioPanel, {switchItem(kBoth, 0, 0), switchItem(kBoth, 0, 1),
                                                  switchItem(kCopilotOnly, 1, 1), switchItem(BUTTON_AUD_COM1, 0, 0),
                                                  switchItem(BUTTON_AUD_COM1, 0, 1)});
    start();
    awaitOpenPanelsReports();
    // Read once, so the full report's values count as read.
    for (std::uint8_t selector = 0; selector <= 1; ++selector) {
        std::uint8_t ignored = 0;
        for (std::uint16_t item : {kBoth, kCopilotOnly}) devices->getDigitalControlAsASwitch(selector, item, ignored);
        devices->getDigitalControlAsAButton(selector, BUTTON_AUD_COM1, ignored);
    }
    const Step steps[] = {
        {"unchanged on both", {}, Read::kSwitch, kBoth, kUnchanged, 0},
        {"selector 1 alone changed", {switchItem(kBoth, 1, 1)}, Read::kSwitch, kBoth, kChanged, 1},
        {"both changed: selector 0 first", {switchItem(kBoth, 1, 0), switchItem(kBoth, 0, 1)}, Read::kSwitch, kBoth,
         kChanged, 1},
        {"then selector 1's change", {}, Read::kSwitch, kBoth, kChanged, 0},
        {"then nothing", {}, Read::kSwitch, kBoth, kUnchanged, 1},
        {"carried on selector 1 alone", {}, Read::kSwitch, kCopilotOnly, kUnchanged, 1},
        {"changed on selector 1 alone", {switchItem(kCopilotOnly, 0, 1)}, Read::kSwitch, kCopilotOnly, kChanged, 0},
        {"carried nowhere", {}, Read::kSwitch, kNowhere, kAbsent, 0},
        {"copilot's press", {switchItem(BUTTON_AUD_COM1, 1, 1)}, Read::kButton, BUTTON_AUD_COM1, kChanged, 1},
        {"no press since", {}, Read::kButton, BUTTON_AUD_COM1, kUnchanged, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const PanelItem& item : step.moved) inject(panel, item);
        std::uint8_t value = 0;
        EXPECT_EQ(readOnce(step, value), step.result);
        EXPECT_EQ(value, step.value);
    }
}

}  // namespace
}  // namespace axo
