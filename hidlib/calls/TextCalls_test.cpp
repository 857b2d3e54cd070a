// The text-mode calls: rendered records and the text filters, standalone at
// each level and forwarded to an owner.
#include "hidlib/calls/TextCalls.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "hidcore/text/RecordText.h"
#include "hidcore/text/VormelText.h"
#include "hidlib/library/VormelLibrary.h"
#include "testing/LibraryProcesses.h"
#include "testing/RequestServer.h"
#include "testing/VormelOpenArguments.h"

namespace axo {
namespace {

using namespace requests;
using testing::eventually;

using testing::kItems;
using testing::kRaw;
using testing::kShared;
using testing::kStandalone;
using testing::kText;
// The fixture gives this id to the emulated panel and openWithPanel passes the same id to
// addDevice, so the two must stay equal for device 0 to be that panel.
constexpr std::uint16_t kTextPanelId = 0xD001;
// The filler is not zero, so even a lone terminator written into a buffer shows up as a change.
constexpr char kUnwrittenChar = '\x7F';

// The caller's two text buffers, with room beyond the size a call may write.
struct Texts {
    // Both arrays must stay larger than VORMEL_INPUT_LINE_SIZE, because the tests look for
    // untouched filler from that index on.
    std::array<char, 240> hex, line;
    Texts() {
        hex.fill(kUnwrittenChar);
        line.fill(kUnwrittenChar);
    }
    // Reads up to the first zero byte. The filler holds none, so call this or lineText only after
    // a call has written a terminated text.
    std::string hexText() const { return hex.data(); }
    std::string lineText() const { return line.data(); }
    // `from` may be at most 240. At exactly 240 the range is empty and the check passes without
    // looking at a character.
    static bool untouchedFrom(const std::array<char, 240>& text, std::size_t from) {
        return std::all_of(text.begin() + from, text.end(), [](char c) { return c == kUnwrittenChar; });
    }
    bool untouched() const { return untouchedFrom(hex, 0) && untouchedFrom(line, 0); }
};

// The leading 0 is the call's flag, not an argument of the request. The same helper serves
// standalone and client libraries, so each test decides by the library it passes which path is
// exercised.
int getInputData(VormelLibrary& library, int device, Texts& texts) {
    return library.call<GetInputData>(0, device, texts.hex.data(), texts.line.data());
}

// The two texts the renderer makes of a record with every filter open.
std::pair<std::string, std::string> rendered(const InputRecord& record) {
    // The expected texts come from the renderer itself, so comparisons with them check filtering,
    // delivery and cutting, not the wording of a line.
    std::string hex, line;
    renderRecord(record, TextFilters{}, hex, line);
    return {hex, line};
}

// The list must not be longer than the record's byte array, since the copy has no bound of its
// own. Bytes past the list keep what InputRecord's construction gave them.
InputRecord recordOf(std::initializer_list<std::uint8_t> bytes) {
    InputRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    return record;
}

// This record and the encoder one differ in class and in selector (2 against 1), so a class filter
// or a selector filter can pass one and drop the other.
const InputRecord kSwitchRecord = testing::itemRecord({CLASS_DIGITAL_CONTROL, 2, 40, 1});
const InputRecord kEncoderRecord = testing::itemRecord({CLASS_ENCODER, 1, 7, 3});
// A calibration descriptor of every item, with no known type: the longest line.
const InputRecord kLongest = recordOf({254, 0, 70, 0, 0, 0xFF, 0xFF, 0xE0, 0xFF, 0xFF});

// Each test starts with one emulated panel and no open library; openWithPanel then opens one at
// the level under test. OwnerAndClient reuses this fixture for the forwarded tests.
class TextCallsTest : public ::testing::Test, protected testing::LibraryProcesses {
protected:
    void SetUp() override { panel.answerFullReports(false); }  // only the records a test sends

    // A fresh process at the level with the panel as device 0, polling at the item levels.
    VormelLibrary& openWithPanel(int level, int standalone = kStandalone) {
        // Clearing first lets one test call this several times, as the loop over levels does. A
        // library reference from an earlier call must not be used afterwards.
        processes.clear();
        VormelLibrary& library = process(0);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function must return a reference.
        EXPECT_EQ(library.open(level, standalone, 10), VORMEL_OK);
        EXPECT_EQ(library.addDevice(kTextPanelId, 0), 0);
        if (level != kRaw) {
            EXPECT_EQ(library.startPollingDevices(0, 0), VORMEL_OK);  // text mode ignores the limit
        }
        return library;
    }
    // Sends the record and takes the first one that renders.
    bool sendAndRender(VormelLibrary& library, const InputRecord& record, Texts& texts) {
        // The record arrives through polling, so the read is repeated until it succeeds. Reads
        // that fail meanwhile also take away records the filters drop, and nothing is read if
        // sending failed.
        return panel.sendRecord(record) &&
               eventually([&] { return getInputData(library, 0, texts) == VORMEL_OK; });
    }

    // Added while the fixture is constructed, so the panel exists before SetUp configures it and
    // before any library looks for it.
    testing::EmulatedPanel& panel = panels.add(kTextPanelId);
};

TEST_F(TextCallsTest, RecordsAreRenderedAsHexAndALine) {
    VormelLibrary& library = openWithPanel(kText);
    Texts texts;
    EXPECT_EQ(getInputData(library, 0, texts), VORMEL_FAILED);  // nothing queued
    // Only device 0 was added, so 9 names no device. Both failures must leave the buffers alone,
    // which one check after them covers.
    EXPECT_EQ(getInputData(library, 9, texts), VORMEL_FAILED);
    EXPECT_TRUE(texts.untouched());
    ASSERT_TRUE(sendAndRender(library, kSwitchRecord, texts));
    EXPECT_EQ(std::make_pair(texts.hexText(), texts.lineText()), rendered(kSwitchRecord));
}

// Only a forwarded reply's field cuts a text: a local call writes the
// longest line whole, and no more than its size.
TEST_F(TextCallsTest, ALocalCallWritesTheWholeLine) {
    VormelLibrary& library = openWithPanel(kText);
    Texts texts;
    ASSERT_TRUE(sendAndRender(library, kLongest, texts));
    const std::string full = rendered(kLongest).second;
    // Guards the test itself: the text plus its terminator must fill the size exactly, or the
    // checks below would not reach the limit.
    ASSERT_EQ(full.size(), VORMEL_INPUT_LINE_SIZE - 1);
    EXPECT_EQ(texts.lineText(), full);
    EXPECT_EQ(texts.hexText(), rendered(kLongest).first);
    // The terminator sits at index VORMEL_INPUT_LINE_SIZE - 1, so the filler must survive from the
    // next index on.
    EXPECT_TRUE(Texts::untouchedFrom(texts.line, VORMEL_INPUT_LINE_SIZE));
}

TEST_F(TextCallsTest, TheClassAndSelectorFiltersChooseWhatIsRendered) {
    VormelLibrary& library = openWithPanel(kText);
    auto isClassOK = [&](int itemClass) { return library.call<IsClassOK>(0, itemClass); };
    // A set narrows the open filter to one class, so 2 passes and 3 does not; the reset lets both
    // through again.
    EXPECT_EQ(library.call<SetClassFilter>(0, 2), VORMEL_OK);
    EXPECT_EQ(isClassOK(2), 1);
    EXPECT_EQ(isClassOK(3), 0);
    EXPECT_EQ(library.call<ResetClassFilter>(0), VORMEL_OK);
    EXPECT_EQ(isClassOK(2), 1);
    EXPECT_EQ(isClassOK(3), 1);

    EXPECT_EQ(library.call<SetClassFilter>(0, CLASS_ENCODER), VORMEL_OK);
    ASSERT_TRUE(panel.sendRecord(kSwitchRecord));  // dropped unrendered
    Texts texts;
    ASSERT_TRUE(sendAndRender(library, kEncoderRecord, texts));
    EXPECT_EQ(texts.lineText(), rendered(kEncoderRecord).second);
    EXPECT_EQ(getInputData(library, 0, texts), VORMEL_FAILED);  // the switch was taken and dropped

    // The class filter has to be opened first. Left at encoders it would drop the switch record by
    // itself and hide what the selector filter does.
    EXPECT_EQ(library.call<ResetClassFilter>(0), VORMEL_OK);
    EXPECT_EQ(library.call<SetSelectorFilter>(0, 1), VORMEL_OK);
    ASSERT_TRUE(panel.sendRecord(kSwitchRecord));  // selector 2
    // Had the switch been rendered here instead, the encoder would still be queued, the next read
    // would return it, and the final comparison with the switch's line would fail.
    ASSERT_TRUE(sendAndRender(library, kEncoderRecord, texts));
    EXPECT_EQ(library.call<SetSelectorFilter>(0, 20), VORMEL_OK);  // every selector again
    ASSERT_TRUE(sendAndRender(library, kSwitchRecord, texts));
    EXPECT_EQ(texts.lineText(), rendered(kSwitchRecord).second);
}

TEST_F(TextCallsTest, MembersOutsideAFiltersRangeChangeNothing) {
    VormelLibrary& library = openWithPanel(kText);
    // 84 lies just past 83, the highest encoder member the table test below sets. 65541 keeps only
    // 5 in its low 16 bits.
    for (int member : {-1, 84, 65536 + 5}) {  // the last would narrow to encoder 5
        SCOPED_TRACE(member);
        EXPECT_EQ(library.call<SetEncoderFilter>(0, member), VORMEL_OK);
        // Encoder 7 is probed because none of the members stands for it: had 65541 been taken as
        // 5, the filter would have narrowed and 7 would fail.
        EXPECT_TRUE(library.textManager()->withFilters([](TextFilters& f) { return f.encoders.isOK(7); }));
    }
    // The low byte of this value is CLASS_ENCODER. If it were narrowed, the filter would close for
    // digital controls and the next check would give 0.
    EXPECT_EQ(library.call<SetClassFilter>(0, 256 + CLASS_ENCODER), VORMEL_OK);
    EXPECT_EQ(library.call<IsClassOK>(0, CLASS_DIGITAL_CONTROL), 1);
    EXPECT_EQ(library.call<IsClassOK>(0, 256 + CLASS_DIGITAL_CONTROL),
              1);  // all: even a class without a flag
    // With the filter narrowed to encoders, a class without a flag no longer passes, even when its
    // low byte equals the chosen class.
    EXPECT_EQ(library.call<SetClassFilter>(0, CLASS_ENCODER), VORMEL_OK);
    EXPECT_EQ(library.call<IsClassOK>(0, 256 + CLASS_ENCODER), 0);
}

// Turns a request type into a plain function with one common signature, so that the table below
// can hold it as a pointer.
template <typename R>
int setWith(VormelLibrary& library, int member) {
    return library.call<R>(0, member);
}
template <typename R>
int resetWith(VormelLibrary& library) {
    return library.call<R>(0);
}

// Each row narrows one filter, checks that the others stay open, then resets it. The class filter
// is not in the table; the tests above cover it.
TEST_F(TextCallsTest, EveryFilterIsSetAndResetOnItsOwn) {
    using Filter = TextFilter TextFilters::*;
    struct Row {
        const char* what;
        int (*set)(VormelLibrary&, int);
        int (*reset)(VormelLibrary&);
        Filter filter;
        // `other` must differ from `member`. It is blocked while its own row is set, and serves as
        // the probe that the filter is still open during the other rows.
        int member, other;
    };
    const Row rows[] = {
        {"selector", &setWith<SetSelectorFilter>, &resetWith<ResetSelectorFilter>, &TextFilters::selectors,
         19, 3},
        {"analog control", &setWith<SetAnalogControlFilter>, &resetWith<ResetAnalogControlFilter>,
         &TextFilters::analogControls, 28, 1},
        {"digital control", &setWith<SetDigitalControlFilter>, &resetWith<ResetDigitalControlFilter>,
         &TextFilters::digitalControls, 486, 1},
        {"encoder", &setWith<SetEncoderFilter>, &resetWith<ResetEncoderFilter>, &TextFilters::encoders, 83,
         1},
        {"annunciator", &setWith<SetAnnunciatorFilter>, &resetWith<ResetAnnunciatorFilter>,
         &TextFilters::annunciators, 143, 1},
        {"indicator", &setWith<SetIndicatorFilter>, &resetWith<ResetIndicatorFilter>,
         &TextFilters::indicators, 115, 1},
        {"illuminator", &setWith<SetIlluminatorFilter>, &resetWith<ResetIlluminatorFilter>,
         &TextFilters::illuminators, 10, 1},
        {"actuator", &setWith<SetActuatorFilter>, &resetWith<ResetActuatorFilter>, &TextFilters::actuators,
         15, 1},
        {"circuit breaker", &setWith<SetCircuitBreakerFilter>, &resetWith<ResetCircuitBreakerFilter>,
         &TextFilters::circuitBreakers, 233, 1},
        {"digital display", &setWith<SetDigitalDisplayFilter>, &resetWith<ResetDigitalDisplayFilter>,
         &TextFilters::digitalDisplays, 21, 1},
        {"analog display", &setWith<SetAnalogDisplayFilter>, &resetWith<ResetAnalogDisplayFilter>,
         &TextFilters::analogDisplays, 29, 1},
        {"calibration", &setWith<SetCalibrationFilter>, &resetWith<ResetCalibrationFilter>,
         &TextFilters::calibration, 72, 1},
        {"metadata", &setWith<SetMetadataFilter>, &resetWith<ResetMetadataFilter>, &TextFilters::metadata, 36,
         1},
    };
    VormelLibrary& library = openWithPanel(kText);
    auto passes = [&](Filter filter, int member) {
        // Looks at the filter state directly through the text manager, so a set or reset is judged
        // by its effect and not only by its return code.
        return library.textManager()->withFilters([&](TextFilters& f) { return (f.*filter).isOK(member); });
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.set(library, row.member), VORMEL_OK);
        EXPECT_TRUE(passes(row.filter, row.member));
        EXPECT_FALSE(passes(row.filter, row.other));
        for (const Row& others : rows)
            if (others.filter != row.filter) {
                // A request wired to the wrong TextFilters member would narrow one of these
                // filters instead of its own and be caught here.
                EXPECT_TRUE(passes(others.filter, others.other)) << others.what;
            }
        // The reset must come before the next row, whose check of the other filters expects this
        // one to be open again.
        EXPECT_EQ(row.reset(library), VORMEL_OK);
        EXPECT_TRUE(passes(row.filter, row.other));
    }
}

TEST_F(TextCallsTest, OtherLevelsServeNoTextCalls) {
    for (int level : {kRaw, kItems}) {
        SCOPED_TRACE(level);
        VormelLibrary& library = openWithPanel(level);
        Texts texts;
        // Reading text reports the general failure here, while the filter calls below report the
        // wrong level.
        EXPECT_EQ(getInputData(library, 0, texts), VORMEL_FAILED);
        EXPECT_TRUE(texts.untouched());
        EXPECT_EQ(library.call<IsClassOK>(0, 2), VORMEL_WRONG_LEVEL);
        EXPECT_EQ(library.call<SetClassFilter>(0, 2), VORMEL_WRONG_LEVEL);
        EXPECT_EQ(library.call<ResetMetadataFilter>(0), VORMEL_WRONG_LEVEL);
    }
}

// --- forwarded ---------------------------------------------------------------

using ForwardedTextTest = testing::OwnerAndClient<TextCallsTest>;

TEST_F(ForwardedTextTest, AClientReadsTheOwnersTextAndSetsItsFilters) {
    start(kText);
    Texts texts;
    EXPECT_EQ(getInputData(client(), 0, texts), VORMEL_FAILED);
    // An empty reply still fills each buffer's size, and no more.
    EXPECT_EQ(texts.hexText(), "");
    EXPECT_EQ(texts.lineText(), "");
    // The reply field is smaller than a local line, so a forwarded call may touch only
    // VORMEL_INPUT_TEXT_SIZE bytes. Unlike a failed local call, this one did write to the buffers.
    EXPECT_TRUE(Texts::untouchedFrom(texts.hex, VORMEL_INPUT_TEXT_SIZE));
    EXPECT_TRUE(Texts::untouchedFrom(texts.line, VORMEL_INPUT_TEXT_SIZE));

    ASSERT_TRUE(sendAndRender(client(), kSwitchRecord, texts));
    EXPECT_EQ(std::make_pair(texts.hexText(), texts.lineText()), rendered(kSwitchRecord));
    ASSERT_TRUE(sendAndRender(client(), kLongest, texts));
    // One byte of the field goes to the terminator, so the cut line keeps VORMEL_INPUT_TEXT_SIZE -
    // 1 characters.
    EXPECT_EQ(texts.lineText(), rendered(kLongest).second.substr(0, VORMEL_INPUT_TEXT_SIZE - 1));

    EXPECT_EQ(client().call<SetClassFilter>(0, 2), VORMEL_OK);
    EXPECT_EQ(client().call<IsClassOK>(0, 2), 1);
    EXPECT_EQ(client().call<IsClassOK>(0, 3), 0);
    EXPECT_EQ(owner().call<IsClassOK>(0, 3), 0);  // the owner's own filters
    EXPECT_EQ(client().call<ResetClassFilter>(0), VORMEL_OK);
    EXPECT_EQ(client().call<IsClassOK>(0, 3), 1);
}

TEST_F(ForwardedTextTest, ALevelThreeOwnerServesNoText) {
    start(kItems);
    Texts texts;
    EXPECT_EQ(getInputData(client(), 0, texts), VORMEL_WRONG_LEVEL);  // refused without forwarding
    EXPECT_TRUE(texts.untouched());
    // Has to be checked before the filter calls below, since those do reach the owner's mailbox.
    EXPECT_EQ(owner().mailbox().getRequestCount(), 0);
    EXPECT_EQ(client().call<SetEncoderFilter>(0, 3), VORMEL_WRONG_LEVEL);  // forwarded, refused there
    EXPECT_EQ(client().call<IsClassOK>(0, 3), VORMEL_WRONG_LEVEL);
}

}  // namespace
}  // namespace axo
