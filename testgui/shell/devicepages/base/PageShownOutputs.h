#pragma once
// What the pages' outputs show: per page (its dialog id and selector, which
// a page made anew for a panel that came back has again) the last command
// it sent to each lamp, annunciator, indicator, illuminator, actuator and
// digital display, its group blanks, and each gauge's last position (per
// mille, each gauge between its own ends) or raw value (to one of the
// page's gauges), in the order the pages sent them. A panel that comes back
// is sent again what its pages sent, where they sent it: to the item's
// carriers (the library's item call), to the page's own panels that carry
// the item on that selector or a lower one (the page's own commands), or to
// each of the page's panels (a blank by its metadata code).
// Used on the GUI thread only.

#include <cstdint>
#include <list>
#include <map>
#include <utility>

#include "hidcore/device/HidRecords.h"

namespace axo::testgui {

class PageShownOutputs {
public:
    using PageKey = std::pair<int, int>;  // dialog id, selector
    enum class Reach : std::uint8_t { Carriers, OwnCarriers, EveryPanel };
    struct Entry {
        PageKey page;
        HidCommand command;  // a gauge's: its class, selector and item
        Reach reach = Reach::Carriers;
        int perMille = 0;  // a gauge's position
    };
    struct RawGauge {
        std::uint8_t selector;
        std::uint16_t item;
        int segment;  // of the page's own gauges of the item, in the page's device order
        int rawValue;
    };

    void note(PageKey page, const HidCommand& command, Reach reach);
    void noteGauge(PageKey page, std::uint8_t selector, std::uint16_t item, int perMille);
    void noteRawGauge(PageKey page, const RawGauge& gauge);
    // The page's last command to the output of `like` (its class, selector and item).
    const HidCommand* last(PageKey page, const HidCommand& like) const;

    // Every page's outputs, the one sent longest ago first; then the raw values.
    template <typename Visit>
    void forEachOutput(Visit&& visit) const {
        for (const Entry& entry : order_) visit(entry);
    }
    template <typename Visit>
    void forEachRawGauge(Visit&& visit) const {
        for (const auto& [output, raw] : rawGauges_) visit(output.first, raw);
    }

private:
    using Order = std::list<Entry>;
    using Output = std::pair<PageKey, std::uint32_t>;
    void keep(const Entry& entry);

    Order order_;
    std::map<Output, Order::iterator> byOutput_;
    std::map<Output, RawGauge> rawGauges_;  // a position sent later takes the gauge's out
};

}  // namespace axo::testgui
