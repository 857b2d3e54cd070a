#pragma once
// A flight in the simhost program on the demo cockpit for a plug-in module:
// the simulator fails the elevator trim, whose breaker the King Air panel
// set (0xB200) carries. The plug-in pops the breaker and releases the pop
// once it reads it out; the failure holds while the breaker stays out, and
// ends once the pilot's hand (the demo cockpit's operate hook) pushes it
// in. Header only.

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testing/ProgramRun.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace axo::testing {

inline void expectAFailedBreakerStaysOutUntilPushedIn(std::vector<std::string> hostAndModule) {
    const std::string failure = "sim/operation/failures/rel_trim_elv";
    const std::string breakerItem = std::to_string(CLASS_CIRCUIT_BREAKER) + ":" + std::to_string(CB_TRIM_ELV);
    const std::string breaker = std::to_string(CLASS_CIRCUIT_BREAKER) + ":0:" + std::to_string(CB_TRIM_ELV);
    constexpr int kPasses = 10;
    std::vector<std::string> steps = {
        "setfa:sim/cockpit2/electrical/bus_volts:28,28,28,28", "message:102", "frames:10:0.1:20",
        "operate:0xD001:" + std::to_string(CLASS_DIGITAL_CONTROL) + ":0:" + std::to_string(SWITCH_AVIONICS_MASTER) + ":1",
        "frames:5:0.1:20", "seti:" + failure + ":6", "frames:10:0.1:20",
        // The pop's release reached the panel: what comes of it is what the
        // passes below read.
        "lamp:0xB200:" + breakerItem + ":0"};
    for (int pass = 0; pass < kPasses; ++pass) steps.insert(steps.end(), {"frames:1:0.1:20", "geti:" + failure});
    steps.insert(steps.end(), {"outputs:0xB200", "operate:0xB200:" + breaker + ":0", "awaiti:" + failure + ":0:10000",
                               "outputs:0xB200"});
    hostAndModule.insert(hostAndModule.end(), steps.begin(), steps.end());
    const ProgramRun run = runProgram(hostAndModule);
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string breakerOutput = "breaker:0:" + std::to_string(CB_TRIM_ELV) + "=";
    EXPECT_THAT(run.output, ::testing::HasSubstr("lamp 0xB200:" + breakerItem + ":0 seen\n")) << "the pop released";
    std::size_t at = run.output.find("lamp 0xB200:");
    for (int pass = 0; pass < kPasses; ++pass) {
        at = run.output.find(failure + " = ", at);
        ASSERT_NE(at, std::string::npos);
        at += failure.size() + 3;
        EXPECT_EQ(run.output.substr(at, run.output.find('\n', at) - at), "6") << "pass " << pass + 1 << " after the release";
    }
    const std::size_t outAt = run.output.find("\noutputs 0xB200:", at);
    ASSERT_NE(outAt, std::string::npos);
    const std::size_t pushedAt = run.output.find("\noutputs 0xB200:", outAt + 1);
    ASSERT_NE(pushedAt, std::string::npos);
    const auto lineAt = [&](std::size_t from) { return run.output.substr(from, run.output.find('\n', from + 1) - from); };
    EXPECT_THAT(lineAt(outAt), ::testing::HasSubstr(breakerOutput + "1")) << "the breaker stays out";
    EXPECT_THAT(run.output, ::testing::HasSubstr(failure + " = 0 after ")) << "pushed in, the failure ends";
    EXPECT_THAT(lineAt(pushedAt), ::testing::HasSubstr(breakerOutput + "0"));
}

}  // namespace axo::testing
