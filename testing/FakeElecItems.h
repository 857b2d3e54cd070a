#pragma once
// A fake of the item-model getters the electrical network reads: the items
// a test declares present, with their switch positions. Header only.

#include "simplugin/electrical/ElecItemModel.h"

#include <cstdint>
#include <map>
#include <utility>

namespace axo::testing {

class FakeElecItems : public ElecItemModel {
public:
    void add(std::uint8_t selector, std::uint16_t item, std::uint8_t position = 0) {
        positions_[{selector, item}] = position;
    }

    bool hasDigitalControl(std::uint8_t selector, std::uint16_t item) override {
        return positions_.contains({selector, item});
    }
    int getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) override {
        ++switchReads;
        const auto found = positions_.find({selector, item});
        if (found == positions_.end()) return 0;
        position = found->second;
        return 2;
    }

    int switchReads = 0;

private:
    std::map<std::pair<std::uint8_t, std::uint16_t>, std::uint8_t> positions_;
};

}  // namespace axo::testing
