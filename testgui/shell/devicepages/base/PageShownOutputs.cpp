/*
 * Keeps one entry per page and output in a list ordered by last send, and maps each page and
 * output key to its list position, so a resend finds its entry without a search. Commands and
 * gauge positions both go through keep(); raw gauge values have a map of their own under the same
 * keys, so they are visited in key order and not in send order.
 */
#include "testgui/shell/devicepages/base/PageShownOutputs.h"

#include "hidcore/model/ShownOutputs.h"
#include "hidcore/names/ItemClass.h"

namespace axo::testgui {
namespace {

// One output: its class, selector (a blank's sub-code) and item (a blank's id).
std::uint32_t outputOf(const HidCommand& command) {
    const std::uint16_t item = command.itemClass() == CLASS_METADATA ? command.bytes[2] : command.itemId();
    // Class 2, selector 3 and item 5 pack to 0x02030005; the value sent is left out, so on and off
    // share one key.
    return static_cast<std::uint32_t>(command.itemClass()) << 24 | static_cast<std::uint32_t>(command.selector()) << 16 |
           item;
}

std::uint32_t gaugeOf(std::uint8_t selector, std::uint16_t item) { return outputOf(analogDisplayCommand(selector, item, 0)); }

}  // namespace

void PageShownOutputs::note(PageKey page, const HidCommand& command, Reach reach) {
    if (ShownOutputs::keeps(command)) keep({page, command, reach, 0});
}

void PageShownOutputs::noteGauge(PageKey page, std::uint8_t selector, std::uint16_t item, int perMille) {
    // Raw values are visited after the positions, so a stale one left here would override this
    // newer position.
    rawGauges_.erase({page, gaugeOf(selector, item)});
    keep({page, analogDisplayCommand(selector, item, 0), Reach::Carriers, perMille});
}

void PageShownOutputs::noteRawGauge(PageKey page, const RawGauge& gauge) {
    rawGauges_[{page, gaugeOf(gauge.selector, gauge.item)}] = gauge;
}

const HidCommand* PageShownOutputs::last(PageKey page, const HidCommand& like) const {
    const auto known = byOutput_.find({page, outputOf(like)});
    return known == byOutput_.end() ? nullptr : &known->second->command;
}

// A new output's room is taken once; an output sent again moves to the end.
void PageShownOutputs::keep(const Entry& entry) {
    const Output output{entry.page, outputOf(entry.command)};
    const auto known = byOutput_.find(output);
    if (known == byOutput_.end()) {
        byOutput_.emplace(output, order_.insert(order_.end(), entry));
        return;
    }
    *known->second = entry;
    // splice moves the node without invalidating its iterator, so the map entry still points at
    // it.
    order_.splice(order_.end(), order_, known->second);
}

}  // namespace axo::testgui
