/*
 * Runs the output and trim calls against emulated panels and compares what arrives there with
 * commands built independently by the hidcore command builders. A table pairs output calls with
 * their expected commands; one test sends them all through a working session, another expects a
 * library opened at the raw level to refuse them all. The parameterised tests run each scenario
 * twice, once in the process that owns the devices and once as a client of it, so both paths must
 * give the same results. Each scenario plugs in its panels first, then opens the session, then
 * calls, and waits at the panel for the bytes.
 */
#include "hidlib/calls/OutputCalls.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "hidcore/model/DigitalDisplayEncoding.h"
#include "hidcore/base/LittleEndian.h"
#include "testing/ItemModelLibrary.h"

namespace axo {
namespace {

using testing::CommandMatch;
using testing::EmulatedPanel;
using testing::PanelSpec;
using testing::PanelTrimAnswers;
using testing::supportedAction;
using testing::supportedGauge;
using testing::supportedItem;

constexpr int kAnyDevice = 7;  // the device argument chooses nothing
// Item numbers shared by the fixture, which announces them on the panel, and the table, which
// addresses them, so both sides change together. kAnnunciator + 1 (11) and kGauge + 1 (9) must
// stay free of an annunciator and a gauge, because tests use them as items that nobody carries.
constexpr std::uint16_t kAnnunciator = 10, kLamp = 5, kLight = 2, kOutputBreaker = 30, kActuator = 4, kDisplay = 6,
                        kGauge = 8, kElevatorTrimControl = 1;
// Announced by the panel as supported actions; they differ from each other, so a blank sent as a
// test, or the reverse, would not match.
constexpr std::uint8_t kBlankId = 2, kTestId = 3;

// Matches on the complete byte record, so a stray byte fails as well as a wrong value. The
// expected command is captured by copy, since callers pass a temporary that is gone before a later
// match would read it.
CommandMatch is(const HidCommand& expected) {
    return [expected](const HidCommand& command) { return command.bytes == expected.bytes; };
}

// {255, subCode, word, word, ..., tail byte}
HidCommand metadataWords(std::uint8_t subCode, std::initializer_list<std::uint16_t> words, std::uint8_t tail) {
    HidCommand command = metadataCommand(subCode);
    // Bytes 0 and 1 already hold 255 and the sub-code, so the words start at 2, low byte first.
    // With {409, 613} and tail 0, bytes 2 to 5 become 0x99 0x01 0x65 0x02 and the tail lands at 6;
    // with a single word it lands at 4.
    std::size_t at = 2;
    for (std::uint16_t word : words) {
        le::putU16(command.bytes, at, word);
        at += 2;
    }
    command.bytes[at] = tail;
    return command;
}

// One call and the command it must cause. The call takes the library as its argument, so the same
// row serves a standalone, a forwarded and a raw session.
struct OutputRow {
    const char* what;
    std::function<int(VormelLibrary&)> call;
    HidCommand command;  // what the panel receives
};

// Every output export with the command it must bring to the panel.
std::vector<OutputRow> everyOutput() {
    // Its item class is 0, which marks a row whose call sends nothing to the panel; the test then
    // checks the result alone.
    const HidCommand none{};
    // Expected values that differ from the arguments: the landing gear words 0x0100, 0x0002 and 0
    // combine into one indicator value 0x0102; flag bit 9 counts as true; 500 per mille on a gauge
    // from 100 to 300 is 100 + 200 * 500 / 1000 = 200. The segment call's raw 77 passes unchanged
    // although it lies below the gauge's 100, and the travel time goes out twice in one command.
    return {
        {"TurnOnIndicator", [](VormelLibrary& l) { return turnOnIndicator(l, kAnyDevice, 0, kLamp, 0); },
         indicatorCommand(0, kLamp, 1)},
        {"TurnOffIndicator", [](VormelLibrary& l) { return turnOffIndicator(l, kAnyDevice, 0, kLamp, 0); },
         indicatorCommand(0, kLamp, 0)},
        {"TurnOnAnnunciator", [](VormelLibrary& l) { return turnOnAnnunciator(l, kAnyDevice, 0, kAnnunciator, 0); },
         annunciatorCommand(0, kAnnunciator, true)},
        {"TurnOffAnnunciator",
         [](VormelLibrary& l) { return turnOffAnnunciator(l, kAnyDevice, 0, kAnnunciator, 0); },
         annunciatorCommand(0, kAnnunciator, false)},
        {"SetIndicator", [](VormelLibrary& l) { return setIndicator(l, kAnyDevice, 0, kLamp, 0x42, 0); },
         indicatorCommand(0, kLamp, 0x42)},
        {"SetIlluminator", [](VormelLibrary& l) { return setIlluminator(l, kAnyDevice, 0, kLight, 0x80, 0); },
         illuminatorCommand(0, kLight, 0x80)},
        {"SetLandingGearIndicators",
         [](VormelLibrary& l) { return setLandingGearIndicators(l, kAnyDevice, 0x0100, 0x0002, 0, 0); },
         indicatorCommand(1, 1, 0x0102)},
        {"SetMarkerBeaconIndicators", [](VormelLibrary& l) { return setMarkerBeaconIndicators(l, kAnyDevice, 6, 0); },
         indicatorCommand(0, 3, 6)},
        {"TripCircuitBreaker", [](VormelLibrary& l) { return tripCircuitBreaker(l, kAnyDevice, 0, kOutputBreaker, 0); },
         circuitBreakerCommand(0, kOutputBreaker, kBreakerTrip)},
        {"ResetCircuitBreaker", [](VormelLibrary& l) { return resetCircuitBreaker(l, kAnyDevice, 0, kOutputBreaker, 0); },
         circuitBreakerCommand(0, kOutputBreaker, kBreakerReset)},
        {"ClearCircuitBreaker", [](VormelLibrary& l) { return clearCircuitBreaker(l, kAnyDevice, 0, kOutputBreaker, 0); },
         circuitBreakerCommand(0, kOutputBreaker, kBreakerClear)},
        {"SetActuator", [](VormelLibrary& l) { return setActuator(l, kAnyDevice, 0, kActuator, 0x1234, 0); },
         actuatorCommand(0, kActuator, 0x1234)},
        {"BlankDevice", [](VormelLibrary& l) { return blankDevice(l, kAnyDevice, kBlankId, 0); },
         metadataCommand(METADATA_BLANK_DEVICE, kBlankId)},
        {"TestDevice", [](VormelLibrary& l) { return testDevice(l, kAnyDevice, kTestId, 0); },
         metadataCommand(METADATA_TEST_DEVICE, kTestId)},
        {"EncodeDigitalDisplay",
         [](VormelLibrary& l) { return encodeDigitalDisplay(l, kAnyDevice, 0, kDisplay, 123456, 5, 2, 9, 0); },
         digitalDisplayNumberCommand(0, kDisplay, 123456, 5, 2, true)},
        {"EncodeDigitalDisplayString",
         [](VormelLibrary& l) { return encodeDigitalDisplayString(l, kAnyDevice, 0, kDisplay, "12-4", 1, 0, 0); },
         digitalDisplayTextCommand(0, kDisplay, "12-4", 1, false)},
        {"EncodeDigitalDisplayString, a long text shows its first ten",
         [](VormelLibrary& l) {
             // Fourteen characters, so the cut after ten must give the same display whether the
             // text is used directly or first copied into a request.
             return encodeDigitalDisplayString(l, kAnyDevice, 0, kDisplay, "9876543210-123", -1, 1, 0);
         },
         digitalDisplayTextCommand(0, kDisplay, "9876543210", -1, true)},
        {"SetAnalogDisplay", [](VormelLibrary& l) { return setAnalogDisplay(l, 0, kGauge, 500, 0); },
         analogDisplayCommand(0, kGauge, 200)},
        {"SetAnalogDisplaySegment", [](VormelLibrary& l) { return setAnalogDisplaySegment(l, 0, kGauge, 0, 77, 0); },
         analogDisplayCommand(0, kGauge, 77)},
        {"SetMetadata", [](VormelLibrary& l) { return setMetadata(l, METADATA_DEBUG, 1, 0); },
         metadataCommand(METADATA_DEBUG, 1)},
        {"SetElevatorTrim", [](VormelLibrary& l) { return setElevatorTrim(l, kAnyDevice, 700, 0); },
         actuatorCommand(0, 2, 700)},
        {"SetElevatorTrimTravelTime", [](VormelLibrary& l) { return setElevatorTrimTravelTime(l, 2000, 0); },
         metadataWords(METADATA_TRIM_CONTROL_TIME, {2000, 2000}, kElevatorTrimId)},
        {"SetAnalogControlClipping", [](VormelLibrary& l) { return setAnalogControlClipping(l, 7, 0); }, none},
    };
}

// Holds the one panel layout that both the parameterised and the level tests use. Two panels in
// one test take different product ids.
class OutputSession : public testing::ItemModelLibrary {
protected:
    // A panel that carries one output of every kind, the elevator trim wheel
    // and a breaker; the gauge moves between 100 and 300.
    EmulatedPanel& outputPanel(std::uint16_t productId = 0xD001) {
        PanelSpec spec;
        spec.productId = productId;
        // The trim wheel has to be present for the hand turns and take-off range commands to reach
        // this panel, as they go to the devices that carry it.
        spec.items = {{CLASS_CIRCUIT_BREAKER, 0, kOutputBreaker, 1}, {CLASS_ANALOG_CONTROL, 0, kElevatorTrimControl, 512}};
        // Indicator 1 on selector 1, indicator 3 on selector 0 and actuator 2 serve the landing
        // gear, marker beacon and elevator trim calls. Those take no item number from the caller,
        // so dropping one of these entries would leave its row waiting for a command that is not
        // sent.
        return panel(std::move(spec),
                     {supportedItem(CLASS_ANNUNCIATOR, 0, kAnnunciator), supportedItem(CLASS_INDICATOR, 0, 1),
                      supportedItem(CLASS_INDICATOR, 1, 1), supportedItem(CLASS_INDICATOR, 0, 3),
                      supportedItem(CLASS_INDICATOR, 0, kLamp), supportedItem(CLASS_ILLUMINATOR, 0, kLight),
                      supportedItem(CLASS_ACTUATOR, 0, 2), supportedItem(CLASS_ACTUATOR, 0, kActuator),
                      supportedItem(CLASS_DIGITAL_DISPLAY, 0, kDisplay), supportedGauge(0, kGauge, 100, 300),
                      supportedAction(0, METADATA_BLANK_DEVICE, kBlankId),
                      supportedAction(0, METADATA_TEST_DEVICE, kTestId)});
    }
};

// The parameter picks the path: false works on the devices in this process, true sends each call
// as a request to the owner. A test body that uses session() must therefore hold for both.
class OutputCallsTest : public OutputSession, public ::testing::WithParamInterface<bool> {
protected:
    // Standalone, or a client of the owner of the panels.
    VormelLibrary& session() { return GetParam() ? shared() : standalone(); }
};

TEST_P(OutputCallsTest, EveryOutputReachesThePanel) {
    EmulatedPanel& device = outputPanel();
    VormelLibrary& library = session();
    for (const OutputRow& row : everyOutput()) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.call(library), 0);
        if (row.command.itemClass() != 0) {
            // A result of 0 says only that the command was queued, so its arrival has to be
            // awaited.
            EXPECT_TRUE(device.waitForCommands(is(row.command)));
        }
    }
}

TEST_P(OutputCallsTest, TrimSettingsAreStoredWhereTheDevicesAre) {
    EmulatedPanel& device = outputPanel();
    // Makes the panel acknowledge the trim settings. The hand turns and take-off range setters
    // wait for that and would return 1 without it.
    PanelTrimAnswers answers(device);
    VormelLibrary& library = session();
    VormelLibrary& model = owner();  // where the devices are: process 0 either way

    EXPECT_EQ(setElevatorTrimTakeoffRange(library, 400, 600, 0), 0);
    // The panel gets the range rescaled from per mille: 409 and 613 fit 400 * 1023 / 1000 = 409.2
    // and 600 * 1023 / 1000 = 613.8 with the fraction dropped.
    EXPECT_TRUE(device.waitForCommands(is(metadataWords(METADATA_ELEVATOR_TAKEOFF_RANGE, {409, 613}, 0))));
    EXPECT_EQ(setElevatorTrimHandTurns(library, 350, 0), 0);
    EXPECT_TRUE(device.waitForCommands(is(metadataWords(METADATA_TRIM_CONTROL_SENSITIVITY, {350}, kElevatorTrimId))));
    EXPECT_EQ(setElevatorTrimTravelTime(library, 1500, 0), 0);
    // Reading through the caller's session and through the owner shows that a forwarded setter
    // stored its value in the owner. The range must come back as the 400 and 600 that were set,
    // not as the rescaled 409 and 613.
    for (VormelLibrary* reader : {&library, &model}) {
        std::int32_t lower = 0, upper = 0;
        std::uint16_t turns = 0, time = 0;
        EXPECT_EQ(getElevatorTrimTakeoffRange(*reader, &lower, &upper, 0), 0);
        EXPECT_EQ(getElevatorTrimHandTurns(*reader, &turns, 0), 0);
        EXPECT_EQ(getElevatorTrimTravelTime(*reader, &time, 0), 0);
        EXPECT_EQ((std::array{lower, upper, std::int32_t{turns}, std::int32_t{time}}),
                  (std::array<std::int32_t, 4>{400, 600, 350, 1500}));
    }

    // One byte longer than the record; the last one keeps its fill value unless the call writes
    // too far.
    std::array<std::uint8_t, VORMEL_TRIM_LIMITS_SIZE + 1> limits;
    limits.fill(0xEE);
    EXPECT_EQ(getElevatorTrimLimits(library, limits.data(), 0), 0);
    // Taken straight from the owner's item model, so the exported bytes are compared with the
    // source and not with a second trip through the same call.
    const TrimLimits held = model.itemManager()->getElevatorTrimLimits();
    EXPECT_TRUE(std::equal(held.bytes.begin(), held.bytes.end(), limits.begin()));
    EXPECT_EQ(limits.back(), 0xEE);  // no more than the record

    // A device that does not acknowledge: 1 in the result, the value still stored.
    answers.answer(PanelTrimAnswers::kHandTurns, false);
    // 420 differs from the 350 stored earlier, so the read that follows cannot pass on the old
    // value.
    EXPECT_EQ(setElevatorTrimHandTurns(library, 420, 0), 1);
    std::uint16_t turns = 0;
    EXPECT_EQ(getElevatorTrimHandTurns(model, &turns, 0), 0);
    EXPECT_EQ(turns, 420);
}

TEST_P(OutputCallsTest, AnalogDisplayLimitsFillNoMoreThanAsked) {
    // Both panels carry the same gauge, so there are two pairs to find and a request for one pair
    // has something to leave out.
    outputPanel(0xD001);
    outputPanel(0xD002);
    VormelLibrary& library = session();
    // Room for 40 is more than the 25 pairs a forwarded call asks for; with only two pairs to
    // return, both paths still give the same count. The -7 fill shows which elements were written.
    std::array<std::int32_t, 40> minimums, maximums;
    minimums.fill(-7);
    maximums.fill(-7);
    EXPECT_EQ(getAnalogDisplayLimits(library, 0, kGauge, minimums.data(), maximums.data(), 0, 0), 0);
    EXPECT_EQ(minimums[0], -7);
    EXPECT_EQ(getAnalogDisplayLimits(library, 0, kGauge, minimums.data(), maximums.data(), 1, 0), 1);
    EXPECT_EQ((std::array{minimums[0], maximums[0], minimums[1], maximums[1]}),
              (std::array<std::int32_t, 4>{100, 300, -7, -7}));
    EXPECT_EQ(getAnalogDisplayLimits(library, 0, kGauge, minimums.data(), maximums.data(), 40, 0), 2);
    EXPECT_EQ((std::array{minimums[1], maximums[1], minimums[2]}), (std::array<std::int32_t, 3>{100, 300, -7}));
    // The number belongs to an annunciator, not a gauge, so no pair is found and the count is 0
    // rather than an error.
    EXPECT_EQ(getAnalogDisplayLimits(library, 0, kAnnunciator, minimums.data(), maximums.data(), 40, 0), 0);
}

// Two panels move one gauge between different ends; each device's own ends
// come back for it, none for a device or selector without the gauge.
TEST_P(OutputCallsTest, EachDeviceTellsItsOwnGaugeEnds) {
    outputPanel(0xD001);  // 100 to 300 on selector 0
    PanelSpec other;
    other.productId = 0xD002;
    // The same item sits under two selectors with different ends, so the lookup must respect the
    // selector. The gauge from 5000 down to -5000 runs backwards, and its ends must come back in
    // that order, not sorted.
    panel(std::move(other), {supportedGauge(1, kGauge, -40, 60), supportedGauge(0, kGauge, 5000, -5000)});
    VormelLibrary& library = session();
    const int first = 0, second = 1;  // opened in the order they were plugged
    struct Case {
        int device;
        std::uint8_t selector;
        std::uint16_t item;
        int result;
        std::int32_t minimum, maximum;
    };
    // The rows with result 0 cover a selector the device lacks, a free item number, an item of
    // another class, and device numbers past the end and below zero.
    const Case cases[] = {
        {first, 0, kGauge, 1, 100, 300},     {second, 0, kGauge, 1, 5000, -5000},
        {second, 1, kGauge, 1, -40, 60},     {first, 1, kGauge, 0, 0, 0},
        {first, 0, kGauge + 1, 0, 0, 0},     {first, 0, kAnnunciator, 0, 0, 0},
        {2, 0, kGauge, 0, 0, 0},             {-1, 0, kGauge, 0, 0, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE("device " + std::to_string(each.device) + " selector " + std::to_string(each.selector) +
                     " item " + std::to_string(each.item));
        // Starting at -7 proves that a call with result 0 really writes both zeros instead of
        // leaving the variables alone.
        std::int32_t minimum = -7, maximum = -7;
        EXPECT_EQ(getAnalogDisplayLimitsForDevice(library, each.device, each.selector, each.item, &minimum, &maximum, 0),
                  each.result);
        EXPECT_EQ((std::array{minimum, maximum}), (std::array{each.minimum, each.maximum}));
    }
    // Either end may be null: the result still tells whether the device has the gauge.
    EXPECT_EQ(getAnalogDisplayLimitsForDevice(library, first, 0, kGauge, nullptr, nullptr, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(StandaloneAndForwarded, OutputCallsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Forwarded" : "Standalone"; });

using OutputCallsLevelTest = OutputSession;

TEST_F(OutputCallsLevelTest, AnOutputReachesEveryDeviceThatCarriesIt) {
    EmulatedPanel& first = outputPanel(0xD001);
    EmulatedPanel& second = outputPanel(0xD002);
    VormelLibrary& library = standalone();
    EXPECT_EQ(turnOnAnnunciator(library, 0, 0, kAnnunciator, 0), 0);
    EXPECT_TRUE(first.waitForCommands(is(annunciatorCommand(0, kAnnunciator, true))));
    EXPECT_TRUE(second.waitForCommands(is(annunciatorCommand(0, kAnnunciator, true))));
    // With no device to send to, no send can fail, so the result is 0 just as after a success.
    EXPECT_EQ(turnOnAnnunciator(library, 0, 0, kAnnunciator + 1, 0), 0);  // nobody carries it
}

TEST_F(OutputCallsLevelTest, TheRawLevelServesNone) {
    VormelLibrary& library = standalone(VORMEL_LEVEL_RAW);
    // No panel is plugged in, so the refusal depends on the level alone. It also covers the
    // clipping call, which sends no command even at a working level.
    for (const OutputRow& row : everyOutput()) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.call(library), VORMEL_WRONG_LEVEL);
    }
    std::uint8_t limits[VORMEL_TRIM_LIMITS_SIZE] = {};
    // This request is declared for any level, yet at the raw level the call still answers with the
    // wrong-level code.
    EXPECT_EQ(getElevatorTrimLimits(library, limits, 0), VORMEL_WRONG_LEVEL);
    std::int32_t minimum = 0, maximum = 0;
    EXPECT_EQ(getAnalogDisplayLimitsForDevice(library, 0, 0, kGauge, &minimum, &maximum, 0), VORMEL_WRONG_LEVEL);
}

TEST_F(OutputCallsLevelTest, ARawOwnerForwardsNoOutput) {
    // Strict calls refuse at once; the others run locally, where a client of
    // a raw owner serves nothing either.
    VormelLibrary& library = shared(VORMEL_LEVEL_RAW);
    // The indicator and landing gear requests carry the strict rule and the annunciator request
    // does not, so these three calls cover both ways to the same result.
    EXPECT_EQ(turnOnIndicator(library, 0, 0, kLamp, 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(setLandingGearIndicators(library, 0, 1, 0, 0, 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(turnOnAnnunciator(library, 0, 0, kAnnunciator, 0), VORMEL_WRONG_LEVEL);
}

}  // namespace
}  // namespace axo
