/*
 * Hands out control ids for inputs and paints the readings of those that have a reported box. The
 * first ask for an input takes the next id from one counter and files it in a map that lasts as
 * long as the program. A paint pass walks the map of reportedInputBox, reads the inputs through
 * the library and paints a reading that is new, changed or forced. The ids of boundInputBox come
 * from the same counter but sit in a map of their own, so the pass does not reach them.
 */
#include "testgui/model/poll/ReportedInputs.h"

#include <string>

#include "hidcore/names/ItemClass.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/poll/InputPoll.h"

namespace axo::testgui {

namespace {

std::map<PolledInput, PolledControl>& boxes() {
    static std::map<PolledInput, PolledControl> made;
    return made;
}

// Must agree with show, which sets a Progress box by position, a Label by text alone and a Lamp by
// colour and text.
gui::ControlKind boxKind(std::uint8_t itemClass) {
    if (itemClass == CLASS_ANALOG_CONTROL) return gui::ControlKind::Progress;
    if (itemClass == CLASS_ENCODER) return gui::ControlKind::Label;
    return gui::ControlKind::Lamp;
}

constexpr int kBreakerIn = 0;

}  // namespace

namespace {

// The two kinds of box share the range, one id each.
int nextBoxId() {
    static int next = kFirstReportedInputBox;
    return next++;
}

}  // namespace

PolledControl reportedInputBox(const PolledInput& input) {
    std::map<PolledInput, PolledControl>& made = boxes();
    auto found = made.find(input);
    if (found != made.end()) return found->second;
    const PolledControl box{nextBoxId(), boxKind(input.itemClass)};
    made.emplace(input, box);
    return box;
}

int boundInputBox(const PolledInput& input) {
    static std::map<PolledInput, int> made;
    auto found = made.find(input);
    if (found == made.end()) found = made.emplace(input, nextBoxId()).first;
    return found->second;
}

const std::map<PolledInput, PolledControl>& reportedInputBoxes() { return boxes(); }

bool ReportedInputPainter::read(VormelApi& library, const PolledInput& input, int& value) {
    switch (input.itemClass) {
    case CLASS_DIGITAL_CONTROL: {
        std::uint8_t position = 0;
        // A result of zero or less counts as no reading, and paint then leaves the box as it was.
        if (library.GetDigitalControlAsASwitch(input.selector, input.item, position) <= 0) return false;
        value = position;
        return true;
    }
    case CLASS_ENCODER: {
        int countA = 0, countB = 0;
        if (library.GetDigitalEncoder(input.selector, input.item, countA, countB) <= 0) return false;
        // The total starts at 0 and runs on over the reads: at 5, counts of 2 and 1 make it 8.
        value = detents_[input] += countA + countB;
        return true;
    }
    case CLASS_CIRCUIT_BREAKER: {
        std::uint8_t state = 0, row = 0, column = 0;
        if (library.GetCircuitBreakerRowCol(input.selector, input.item, state, row, column) <= 0) return false;
        value = state;
        return true;
    }
    case CLASS_ANALOG_CONTROL: {
        std::uint16_t position = 0, kind = 0, minimum = 0, maximum = 0, bandLow = 0, bandHigh = 0;
        if (library.GetAnalogControl(input.selector, input.item, position, kind, minimum, maximum, bandLow,
                                     bandHigh) <= 0)
            return false;
        // The third argument is the length of the travel, not its upper end: 200 to 1000 passes
        // 800.
        value = InputPoll::percentOf(position, minimum, maximum - minimum);
        return true;
    }
    default: return false;
    }
}

void ReportedInputPainter::show(PollPainter& painter, const PolledInput& input, const PolledControl& box, int value) {
    const std::string text = std::to_string(value);
    switch (input.itemClass) {
    case CLASS_ENCODER: painter.setControlText(box.controlId, text.c_str()); break;
    case CLASS_ANALOG_CONTROL: painter.setProgressPos(box.controlId, value); break;
    case CLASS_CIRCUIT_BREAKER:
        painter.setControlColorText(box.controlId, value == kBreakerIn ? green : red,
                                    value == kBreakerIn ? breakerStateTexts[1] : breakerStateTexts[2]);
        break;
    default: painter.setControlColorText(box.controlId, value != 0 ? green : offGrey, text.c_str()); break;
    }
}

void ReportedInputPainter::paint(VormelApi& library, PollPainter& painter, bool forced) {
    for (const auto& [input, box] : reportedInputBoxes()) {
        int value = 0;
        if (!read(library, input, value)) continue;
        // An entry already there is left alone, so at->second is still the value last painted. A
        // first reading is painted even when it is 0.
        auto [at, first] = shown_.try_emplace(input, value);
        if (!first && !forced && at->second == value) continue;
        at->second = value;
        const PolledInput scope[] = {input};
        painter.scopePaints(scope);
        show(painter, input, box, value);
        // The scope array lives for this turn of the loop only, and later paints must not count
        // for this input.
        painter.scopePaints({});
    }
}

}  // namespace axo::testgui
