#include "hidcore/names/ItemClass.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

TEST(ItemClass, AddressesWithinTheCapacities) {
    struct Case { std::uint8_t itemClass; int selector; int item; bool valid; } cases[] = {
        {CLASS_DIGITAL_CONTROL, 0, 0, true},     {CLASS_DIGITAL_CONTROL, 19, 486, true},
        {CLASS_DIGITAL_CONTROL, 20, 0, false},   {CLASS_DIGITAL_CONTROL, 0, 487, false},
        {CLASS_ANALOG_CONTROL, 0, 28, true},     {CLASS_ANALOG_CONTROL, 0, 29, false},
        {CLASS_CIRCUIT_BREAKER, 3, 233, true},   {CLASS_DIGITAL_DISPLAY, 0, 22, false},
        {CLASS_ENCODER, -1, 0, false},           {CLASS_ANNUNCIATOR, 0, -1, false},
        {4, 0, 0, false},                        {CLASS_METADATA, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.itemClass} << "/" << c.selector << "/" << c.item);
        EXPECT_EQ(isItemAddress(c.itemClass, c.selector, c.item), c.valid);
    }
}

}  // namespace
}  // namespace axo
