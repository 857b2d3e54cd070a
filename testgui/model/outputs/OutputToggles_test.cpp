/*
 * Checks the toggles of a single item against a scripted library, comparing the flag and the
 * recorded calls after one toggle. Between them the cases cover flags 0 and 1, other flag values,
 * items no device carries and null flags.
 */
#include "testgui/model/outputs/OutputToggles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "testgui/model/library/ScriptedVormel.h"

namespace axo::testgui {
namespace {

using Calls = std::vector<std::string>;

TEST(OutputToggles, ToggleAnnunciatorFlipsAndSends) {
    struct Case {
        std::uint8_t before, after;
        const char* call;
    };
    // The flag 2 shows that everything but 1 counts as off: it becomes 1 and the turn-on call goes
    // out.
    const Case cases[] = {{1, 0, "TurnOffAnnunciator(1, 10)"}, {0, 1, "TurnOnAnnunciator(1, 10)"},
                          {2, 1, "TurnOnAnnunciator(1, 10)"}};
    for (const Case& each : cases) {
        ScriptedVormel library;
        std::uint8_t flag = each.before;
        toggleAnnunciator(library, 1, 10, &flag);
        EXPECT_EQ(flag, each.after);
        EXPECT_EQ(library.calls(), Calls{each.call});
    }
}

TEST(OutputToggles, IfSupportedSendsOnlyWhenCarriedButAlwaysFlips) {
    struct Case {
        // Fits both support-checking routines; toggleAnnunciator takes the item id before the flag
        // and so needs its own test.
        void (*toggle)(VormelApi&, std::uint8_t, std::uint8_t*, std::uint8_t);
        int itemClass;
        bool carried;
        std::uint8_t before, after;
        Calls calls;
    };
    // The flags 5 and 3 show that any nonzero value flips to 0, whether or not a call is sent.
    const Case cases[] = {
        {toggleAnnunciatorIfSupported, CLASS_ANNUNCIATOR, true, 1, 0, {"TurnOffAnnunciator(0, 200)"}},
        {toggleAnnunciatorIfSupported, CLASS_ANNUNCIATOR, true, 0, 1, {"TurnOnAnnunciator(0, 200)"}},
        {toggleAnnunciatorIfSupported, CLASS_ANNUNCIATOR, false, 0, 1, {}},
        {toggleAnnunciatorIfSupported, CLASS_ANNUNCIATOR, false, 5, 0, {}},
        {toggleIndicatorIfSupported, CLASS_INDICATOR, true, 1, 0, {"TurnOffIndicator(0, 200)"}},
        {toggleIndicatorIfSupported, CLASS_INDICATOR, true, 3, 0, {"TurnOnIndicator(0, 200)"}},
        {toggleIndicatorIfSupported, CLASS_INDICATOR, false, 1, 0, {}},
    };
    for (const Case& each : cases) {
        ScriptedVormel library;
        // Support is declared for the very class, selector and item that the toggle will ask
        // about.
        if (each.carried) library.setSupported(each.itemClass, 0, 200);
        std::uint8_t flag = each.before;
        each.toggle(library, 0, &flag, 200);
        EXPECT_EQ(flag, each.after);
        // The support query is not among the expected calls, so an item that is not carried leaves
        // an empty list.
        EXPECT_EQ(library.calls(), each.calls);
    }
}

// Null is what LampFlags::flagFor gives for an unknown control id, so all three toggles must
// accept it and send nothing.
TEST(OutputToggles, AFlagOfNoLampChangesNothing) {
    ScriptedVormel library;
    toggleAnnunciator(library, 0, 10, nullptr);
    toggleAnnunciatorIfSupported(library, 0, nullptr, 10);
    toggleIndicatorIfSupported(library, 0, nullptr, 10);
    EXPECT_TRUE(library.calls().empty());
}

}  // namespace
}  // namespace axo::testgui
