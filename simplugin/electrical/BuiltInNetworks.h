#pragma once
// The universal plug-in's built-in electrical networks as data: each link
// makes `node` fed by `feeder`, in table order (that order fixes the source
// and load lists, and so the powered check and the downstream walk).

#include <cstdint>
#include <span>

namespace axo {

enum class LinkCondition : std::uint8_t {
    kAlways,
    kSecondBattery,  // only when the panel has a second battery master
};

// Stands for EITEM_BATTERY_2 with a second battery, else EITEM_BATTERY_1.
inline constexpr std::int16_t kSecondBatteryFeeder = -1;

struct ElecLink {
    std::int16_t node;
    std::int16_t feeder;
    LinkCondition condition = LinkCondition::kAlways;
};

struct BuiltInNetwork {
    const char* logLine;
    std::span<const ElecLink> links;
    std::span<const std::int16_t> switchedOff;  // nodes switched off once linked
};

extern const BuiltInNetwork kC172Network;       // network A
extern const BuiltInNetwork kCaravanNetwork;    // network B
extern const BuiltInNetwork kGeneralNetwork;    // network C

}  // namespace axo
