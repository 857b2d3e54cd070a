/*
 * Compares what BoundPolledItems returns with the binding table for each item in the poll table,
 * and checks the lamp states against flags set by hand. The helpers bring the four typed spans to
 * one common vector of GuiItem pointers so that they can be compared.
 */
#include "testgui/model/poll/BoundPolledItems.h"

#include <gtest/gtest.h>

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/poll/PollTable.h"

namespace axo::testgui {
namespace {

ItemKind itemKindOf(PolledKind kind) {
    switch (kind) {
        case PolledKind::Encoder: return ItemKind::encoder;
        case PolledKind::Switch: return ItemKind::switchItem;
        case PolledKind::Button: return ItemKind::button;
        case PolledKind::Breaker: return ItemKind::breaker;
    }
    // Reached only by a value outside the enumeration; the return keeps the function defined on
    // every path.
    return ItemKind::encoder;
}

template <typename Item>
std::vector<GuiItem*> asItems(std::span<Item* const> items) {
    return {items.begin(), items.end()};
}

// Asks the accessor that matches the kind, since the same id may be looked up in four separate
// maps.
std::vector<GuiItem*> found(BoundPolledItems& items, PolledItemRef ref) {
    switch (ref.kind) {
        case PolledKind::Encoder: return asItems(items.encoders(ref.itemId));
        case PolledKind::Switch: return asItems(items.switches(ref.itemId));
        case PolledKind::Button: return asItems(items.buttons(ref.itemId));
        case PolledKind::Breaker: return asItems(items.breakers(ref.itemId));
    }
    return {};
}

// Each item the pass polls is bound, and the poll reaches every object of its
// id (all selectors), in table order.
TEST(BoundPolledItems, EveryItemThePollReadsIsBound) {
    BoundPolledItems items;
    for (PolledItemRef ref : polledItems()) {
        std::vector<GuiItem*> expected;
        // Built straight from the table, so the comparison covers order as well as membership.
        for (const BoundItem& bound : itemsWithId(itemKindOf(ref.kind), ref.itemId)) expected.push_back(bound.item);
        EXPECT_FALSE(expected.empty()) << "not bound: item " << ref.itemId;
        EXPECT_EQ(found(items, ref), expected) << "item " << ref.itemId;
    }
    // An id with no bound item gives an empty span.
    EXPECT_TRUE(items.encoders(0xFFFF).empty());
}

TEST(BoundPolledItems, AnnunciatorLampStateFollowsThe737LampFlags) {
    OutputState state;
    BoundPolledItems items(state);
    *state.ann737Flags.flagFor(1937) = 1;
    *state.ann737Flags.flagFor(1951) = 2;  // lit means exactly 1
    struct Case {
        int controlId;
        std::uint8_t lit;
    };
    // Covers a lit flag, a flag of 2, one left unset, and two ids, 1320 and -1, that must also
    // read as unlit.
    for (Case c : {Case{1937, 1}, Case{1951, 0}, Case{1938, 0}, Case{1320, 0}, Case{-1, 0}}) {
        EXPECT_EQ(items.annunciatorLampState(c.controlId), c.lit) << c.controlId;
    }
}

}  // namespace
}  // namespace axo::testgui
