/*
 * Checks that AXO_HID picks the shared backend and that an installed one takes its place. Both
 * tests work on process-wide state, so each case sets the variable first, then calls
 * installBackend(nullptr) and only then sharedBackend(); TearDown puts both back for the test that
 * follows.
 */
#include "platform/hid/HidBackend.h"

#include "platform/hid/EmulatedBackend.h"
#include "platform/hid/HidrawBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace axo::hid {
namespace {

struct BackendChoice : ::testing::Test {
    void TearDown() override {
        ::setenv("AXO_HID", "emulated", 1);  // as the test runner sets it
        installBackend(nullptr);
    }
};

TEST_F(BackendChoice, FollowsAxoHidUntilATestInstallsOne) {
    struct Case { const char* value; bool emulated; } cases[] = {
        {"emulated", true}, {"hidraw", false}, {nullptr, false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) ::setenv("AXO_HID", c.value, 1);
        else ::unsetenv("AXO_HID");
        // Drops the choice of the previous case, so that sharedBackend() has to read the variable
        // again.
        installBackend(nullptr);
        const std::shared_ptr<Backend> chosen = sharedBackend();
        EXPECT_EQ(dynamic_cast<EmulatedBackend*>(chosen.get()) != nullptr, c.emulated);
        EXPECT_EQ(dynamic_cast<HidrawBackend*>(chosen.get()) != nullptr, !c.emulated);
        EXPECT_EQ(&backend(), chosen.get());
        EXPECT_EQ(backendRefusal(), "");
    }
    auto mine = std::make_shared<EmulatedBackend>();
    installBackend(mine);
    EXPECT_EQ(sharedBackend(), mine);
    EXPECT_EQ(&backend(), mine.get());
}

TEST_F(BackendChoice, AnUnknownValueIsRefusedWithTheTwoValuesNamed) {
    // Near misses: the match takes neither another case nor a part of the word.
    for (const char* value : {"Emulated", "emulate", "HIDRAW", "usb"}) {
        SCOPED_TRACE(value);
        ::setenv("AXO_HID", value, 1);
        installBackend(nullptr);
        const std::shared_ptr<Backend> chosen = sharedBackend();
        EXPECT_EQ(dynamic_cast<HidrawBackend*>(chosen.get()), nullptr);
        EXPECT_EQ(dynamic_cast<EmulatedBackend*>(chosen.get()), nullptr);
        // A refused value still yields a backend object, so callers need no null check: it lists
        // nothing, has no hotplug source and fails each open with the refusal text.
        EXPECT_TRUE(chosen->enumerate().empty());
        EXPECT_EQ(chosen->hotplug(), nullptr);
        const std::string refusal = backendRefusal();
        for (const char* named : {value, "\"hidraw\"", "\"emulated\""})
            EXPECT_NE(refusal.find(named), std::string::npos) << refusal;
        const OpenResult open = chosen->open("/dev/hidraw0");
        EXPECT_EQ(open.handle, nullptr);
        EXPECT_EQ(open.error, refusal);
    }
    // AXO_HID still holds "usb" here; the installed backend alone clears the refusal.
    installBackend(std::make_shared<EmulatedBackend>());
    EXPECT_EQ(backendRefusal(), "");
}

}  // namespace
}  // namespace axo::hid
