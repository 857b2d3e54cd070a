/*
 * Plays the device library for tests without hardware. A test first scripts items, supported
 * outputs, display limits and results; the code under test then reads inputs through the Get calls
 * and sends commands. Input reads go through find() and return 0 for an absent item, 1 for one
 * without news and 2 for a changed one, and reading uses up the news. Most other calls go through
 * logged(), which records the call as text in calls_ and returns the scripted result for its name,
 * or 0. A few queries answer from the scripted state and leave no trace in calls_.
 */
#include "testgui/model/library/ScriptedVormel.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "hidcore/names/ItemClass.h"
#include "hidlib/Vormel.h"

namespace axo::testgui {

namespace {

// Also takes the 8- and 16-bit arguments, which are promoted to int, so a selector byte is
// recorded as a number and not as a character.
std::string show(int value) {
    return std::to_string(value);
}
// Text is quoted so that it stands apart from numbers, and from a null pointer, which gives null
// without quotes. Constructing a std::string from null would be undefined, hence the test.
std::string show(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}

}  // namespace

// The first call for a key creates the item, and from then on reads find it. All four values are
// replaced together, so a caller that wants to move only the position has to repeat row, column
// and extra.
void ScriptedVormel::setSwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t position,
                               std::uint8_t row, std::uint8_t column, std::uint8_t extra) {
    Item& entry = items_[{CLASS_DIGITAL_CONTROL, selector, item}];
    // Marks the class as changed even if the same position is set again; whether the item itself
    // reads as changed is decided later, against the last value read.
    changedClasses_.insert(CLASS_DIGITAL_CONTROL);
    entry.value = position;
    entry.row = row;
    entry.column = column;
    entry.extra = extra;
}

// Presses add up until a button read takes them. The item shares its entry with setSwitch, as both
// use CLASS_DIGITAL_CONTROL, so a pressed item is also present for the switch reads.
void ScriptedVormel::press(std::uint8_t selector, std::uint16_t item, std::uint8_t presses) {
    Item& entry = items_[{CLASS_DIGITAL_CONTROL, selector, item}];
    changedClasses_.insert(CLASS_DIGITAL_CONTROL);
    // The sum is kept in eight bits and wraps: 200 and then 100 unread presses leave 44.
    entry.presses = static_cast<std::uint8_t>(entry.presses + presses);
}

// Counts are added, not replaced, so several turns between two reads arrive as one total; turns in
// opposite signs on the same count cancel out.
void ScriptedVormel::turn(std::uint8_t selector, std::uint16_t item, int countA, int countB) {
    Item& entry = items_[{CLASS_ENCODER, selector, item}];
    changedClasses_.insert(CLASS_ENCODER);
    entry.countA += countA;
    entry.countB += countB;
}

// Breakers use the same value, row and column fields as switches, but under their own class, so
// equal selector and item numbers do not collide.
void ScriptedVormel::setBreaker(std::uint8_t selector, std::uint16_t item, std::uint8_t state,
                                std::uint8_t row, std::uint8_t column) {
    Item& entry = items_[{CLASS_CIRCUIT_BREAKER, selector, item}];
    changedClasses_.insert(CLASS_CIRCUIT_BREAKER);
    entry.value = state;
    entry.row = row;
    entry.column = column;
}

// The reading goes into analog, apart from the value field of switches and breakers, and has its
// own last-read copy. Nothing checks that it lies between minimum and maximum, which allows a test
// to script a reading outside them.
void ScriptedVormel::setAnalog(std::uint8_t selector, std::uint16_t item, std::uint16_t value,
                               std::uint16_t minimum, std::uint16_t maximum, std::uint16_t bandLow,
                               std::uint16_t bandHigh) {
    Item& entry = items_[{CLASS_ANALOG_CONTROL, selector, item}];
    changedClasses_.insert(CLASS_ANALOG_CONTROL);
    entry.analog = value;
    entry.minimum = minimum;
    entry.maximum = maximum;
    entry.bandLow = bandLow;
    entry.bandHigh = bandHigh;
}

// Makes the next switch, breaker or analog read report a change though the value is the same. It
// stands for a control that moved and came back between two reads, which comparing values cannot
// show. Button and encoder reads do not look at the mark, and the class is not added to
// changedClasses_. An item not yet scripted is created.
void ScriptedVormel::markChanged(int itemClass, std::uint8_t selector, std::uint16_t item) {
    items_[{itemClass, selector, item}].changeMark = true;
}

// A nonzero result is returned by each input read of the item before anything is written or used
// up, so pending presses, turns and changes survive it. Setting 0 lifts it again, but the item
// stays present and then reads as 1 or 2, not 0 as an absent one.
void ScriptedVormel::forceResult(int itemClass, std::uint8_t selector, std::uint16_t item, int result) {
    items_[{itemClass, selector, item}].forced = result;
}

// Supported without naming a device, which carries() takes to mean on all devices, unless
// setSupportedOn has named some for the same key.
void ScriptedVormel::setSupported(int itemClass, std::uint8_t selector, std::uint16_t item) {
    supported_.insert({itemClass, selector, item});
}

// The first call narrows the output to the named device, and further calls add devices. For
// example, after setSupported alone devices 0, 1 and 2 all carry it; after one call here for
// device 2, only that one does.
void ScriptedVormel::setSupportedOn(int deviceIndex, int itemClass, std::uint8_t selector, std::uint16_t item) {
    setSupported(itemClass, selector, item);
    carriers_[{itemClass, selector, item}].insert(deviceIndex);
}

// Tells whether a device has the output, by the two scripted tables together: supported_ says that
// it exists, carriers_ on which devices.
bool ScriptedVormel::carries(int deviceIndex, const Key& output) const {
    if (!supported_.contains(output)) return false;
    auto found = carriers_.find(output);
    // No entry means no restriction. Asking with find and not with [] matters here: [] would add
    // an empty set, which would mean that no device carries the output.
    return found == carriers_.end() || found->second.contains(deviceIndex);
}

// The common start of the input reads. It returns null for an item never scripted and does not
// create one, so that absent stays absent.
ScriptedVormel::Item* ScriptedVormel::find(int itemClass, std::uint8_t selector, std::uint16_t item) {
    // Counted before the lookup, so reads of absent and forced items are counted too. Calls that
    // go on to another read method must not call find() themselves, or one read would count twice.
    ++reads_;
    auto found = items_.find({itemClass, selector, item});
    return found == items_.end() ? nullptr : &found->second;
}

// Shared by the switch and breaker reads. The first read after a change returns 2 and the next one
// 1. Moving from 1 to 2 and back to 1 between reads gives 1, unless markChanged was called.
// Callers copy the outputs before or after it, as the value itself is not altered.
int ScriptedVormel::readLatched(Item& entry) {
    bool changed = entry.value != entry.lastRead || entry.changeMark;
    entry.lastRead = entry.value;
    entry.changeMark = false;
    return changed ? 2 : 1;
}

// Hands over the presses gathered so far and starts again at zero: after three presses the first
// read gives 3 with status 2, the next 0 with status 1. The switch latch is left alone, so reading
// an item as a button does not hide a change of position.
int ScriptedVormel::GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item,
                                               std::uint8_t& presses) {
    Item* entry = find(CLASS_DIGITAL_CONTROL, selector, item);
    if (!entry) return 0;
    // The early return leaves the reference as the caller had it and the presses in place.
    if (entry->forced) return entry->forced;
    presses = entry->presses;
    entry->presses = 0;
    return presses != 0 ? 2 : 1;
}

// Goes through the row and column read, so that both share one latch and one count in reads_. The
// extra two outputs are dropped.
int ScriptedVormel::GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item,
                                               std::uint8_t& position) {
    std::uint8_t row = 0, column = 0;
    return GetDigitalControlAsASwitchRowCol(selector, item, position, row, column);
}

// On 0 or a forced result the three references are not written; a caller has to look at the status
// before using them.
int ScriptedVormel::GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item,
                                                     std::uint8_t& position, std::uint8_t& row,
                                                     std::uint8_t& column) {
    Item* entry = find(CLASS_DIGITAL_CONTROL, selector, item);
    if (!entry) return 0;
    if (entry->forced) return entry->forced;
    position = entry->value;
    row = entry->row;
    column = entry->column;
    // Latches the item for all switch reads: after a 2 here, the Xtra read of the same position
    // returns 1.
    return readLatched(*entry);
}

// Reads the same item and latch as the row and column form, with extra in place of those two.
int ScriptedVormel::GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item,
                                                   std::uint8_t& position, std::uint8_t& extra) {
    Item* entry = find(CLASS_DIGITAL_CONTROL, selector, item);
    if (!entry) return 0;
    if (entry->forced) return entry->forced;
    position = entry->value;
    extra = entry->extra;
    return readLatched(*entry);
}

// Both counts are taken and cleared in one read. With 2 and -1 pending it gives those with status
// 2, and the next read gives 0 and 0 with status 1.
int ScriptedVormel::GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) {
    Item* entry = find(CLASS_ENCODER, selector, item);
    if (!entry) return 0;
    if (entry->forced) return entry->forced;
    countA = std::exchange(entry->countA, 0);
    countB = std::exchange(entry->countB, 0);
    // Tests the two separately and not their sum, so that 1 and -1 still count as news.
    return countA != 0 || countB != 0 ? 2 : 1;
}

// Follows the switch read step by step, with the breaker's state as the latched value; a new row
// or column alone does not count as a change.
int ScriptedVormel::GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                            std::uint8_t& row, std::uint8_t& column) {
    Item* entry = find(CLASS_CIRCUIT_BREAKER, selector, item);
    if (!entry) return 0;
    if (entry->forced) return entry->forced;
    state = entry->value;
    row = entry->row;
    column = entry->column;
    return readLatched(*entry);
}

// Asks whether the output exists on any device. It neither logs nor raises reads_, so a page may
// ask as often as it likes without disturbing what a test checks.
int ScriptedVormel::supported(int itemClass, std::uint8_t selector, std::uint16_t item) const {
    return supported_.contains({itemClass, selector, item}) ? 1 : 0;
}

int ScriptedVormel::IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported(CLASS_INDICATOR, selector, item);
}
int ScriptedVormel::IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported(CLASS_ANNUNCIATOR, selector, item);
}
int ScriptedVormel::IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported(CLASS_ILLUMINATOR, selector, item);
}
int ScriptedVormel::IsActuatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported(CLASS_ACTUATOR, selector, item);
}
int ScriptedVormel::IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return supported(CLASS_DIGITAL_DISPLAY, selector, item);
}
int ScriptedVormel::IsAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return supported(CLASS_ANALOG_DISPLAY, selector, item);
}

// Records the call first and then looks up its result, so a call scripted to fail is in calls_ as
// well. The text has the form SetIndicator(0, 5, 1), and tests compare it exactly, so a change of
// spacing or argument order here breaks them.
int ScriptedVormel::logged(const char* name, std::initializer_list<std::string> arguments) {
    std::string line = std::string(name) + "(";
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first) line += ", ";
        line += argument;
        first = false;
    }
    calls_.push_back(line + ")");
    // Looked up by name alone: one scripted result serves all calls of that name, whatever the
    // arguments. Without one the answer is 0.
    auto result = results_.find(name);
    return result == results_.end() ? 0 : result->second;
}

int ScriptedVormel::SetVormelLogfileName(const char* name) {
    return logged("SetVormelLogfileName", {show(name)});
}

int ScriptedVormel::OpenVormel(int mode, int standalone, int maxDevices) {
    return logged("OpenVormel", {show(mode), show(standalone), show(maxDevices)});
}

int ScriptedVormel::CloseVormel(int force) {
    return logged("CloseVormel", {show(force)});
}

int ScriptedVormel::SetAXODebugLevel(int level) {
    return logged("SetAXODebugLevel", {show(level)});
}

// An empty argument list gives "StartPollingDevices()".
int ScriptedVormel::StartPollingDevices() {
    return logged("StartPollingDevices", {});
}

// Returns at once, without waiting and without a log line, whatever the arguments. A caller has to
// cope with this status by other means than waiting, and a loop around it does not fill calls_.
int ScriptedVormel::WaitForDeviceNews(int /*seen*/, int /*timeoutMs*/) { return VORMEL_WRONG_LEVEL; }
int ScriptedVormel::WakeDeviceNewsWaiters() { return VORMEL_WRONG_LEVEL; }

int ScriptedVormel::SetAnalogControlClipping(std::uint8_t on) {
    return logged("SetAnalogControlClipping", {show(on)});
}

int ScriptedVormel::AddAllVormelDevices(std::uint8_t requestEnumeration) {
    return logged("AddAllVormelDevices", {show(requestEnumeration)});
}

// The indices written follow vidInstances, while the returned value is the scripted one for this
// name. A test that wants the two to agree has to set both.
int ScriptedVormel::AddAllVidDevices(int vendorId, int productId, int* indices) {
    // Clamped at both ends: a negative count writes nothing, and a large one stops at the most the
    // caller's array is expected to hold. With vidInstances at 3 the array gets 0, 1 and 2.
    const int written = std::clamp(vidInstances, 0, static_cast<int>(VORMEL_MAX_VID_INSTANCES));
    for (int at = 0; at < written; ++at) indices[at] = at;
    return logged("AddAllVidDevices", {show(vendorId), show(productId)});
}

int ScriptedVormel::AddVidDeviceInstance(int vendorId, int productId, int instance) {
    return logged("AddVidDeviceInstance", {show(vendorId), show(productId), show(instance)});
}

int ScriptedVormel::AddVidEnumerationRequest(int vendorId, int productId) {
    return logged("AddVidEnumerationRequest", {show(vendorId), show(productId)});
}

// The output pointers are not touched even if a nonzero result is scripted, so the caller goes on
// with whatever its variables held before.
int ScriptedVormel::CheckForVidDeviceEnumeration(int* /*vendorId*/, int* /*productId*/, int* /*instance*/) {
    return logged("CheckForVidDeviceEnumeration", {});
}

// Likewise without an output: a scripted removal leaves the caller's device index as it was.
int ScriptedVormel::CheckForDeviceRemoval(int* /*deviceIndex*/) {
    return logged("CheckForDeviceRemoval", {});
}

int ScriptedVormel::RemoveDevice(int deviceIndex) {
    return logged("RemoveDevice", {show(deviceIndex)});
}

// The count is just the scripted number and is not derived from the devices named in
// setSupportedOn.
int ScriptedVormel::GetDeviceCount() {
    return logged("GetDeviceCount", {});
}

int ScriptedVormel::GetPid(int deviceIndex) {
    return logged("GetPid", {show(deviceIndex)});
}

int ScriptedVormel::GetFullReportFromDevice(int deviceIndex) {
    return logged("GetFullReportFromDevice", {show(deviceIndex)});
}

int ScriptedVormel::GetLayoutOfDevice(int deviceIndex) {
    return logged("GetLayoutOfDevice", {show(deviceIndex)});
}

int ScriptedVormel::GetDeviceSelector(int deviceIndex) {
    return logged("GetDeviceSelector", {show(deviceIndex)});
}

// A query, as the capability queries are: not logged (the page manager
// asks it whenever a page's devices change).
// Every input at selector 0 (or the scripted result); outputs, as the
// library answers them, only through GetSelectorForOutput.
int ScriptedVormel::GetSelectorForItem(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
    // Comes before the scripted result, so an output class gets -1 even when a test has scripted
    // this call.
    if (!isInputClass(itemClass)) return -1;
    auto result = results_.find("GetSelectorForItem");
    if (result != results_.end()) return result->second;
    // As long as no test has placed an input on a device, each input counts as present at selector
    // 0. The first entry in inputCarriers_ ends that, and inputs not listed there then give -1.
    if (inputCarriers_.empty()) return 0;
    // Searches upwards, so the lowest selector wins if the device has the item at several. The
    // cast is needed because braces do not allow an int variable to narrow into the key's byte.
    for (int selector = 0; selector < kSelectorCount; ++selector) {
        auto found = inputCarriers_.find({itemClass, static_cast<std::uint8_t>(selector), item});
        if (found != inputCarriers_.end() && found->second.contains(deviceIndex)) return selector;
    }
    return -1;
}

// An output where it is supported (on the devices setSupportedOn named).
int ScriptedVormel::GetSelectorForOutput(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
    // Lowest selector first here too. There is no test of the class: an input class simply finds
    // no supported entry and ends at -1, unless a test has put one there.
    for (int selector = 0; selector < kSelectorCount; ++selector) {
        if (carries(deviceIndex, {itemClass, static_cast<std::uint8_t>(selector), item})) return selector;
    }
    return -1;
}

// The record stays as the caller had it; only the status can be scripted. The same goes for the
// other firmware calls below.
int ScriptedVormel::GetFwVersion(std::uint8_t* /*record*/, int deviceIndex) {
    return logged("GetFwVersion", {show(deviceIndex)});
}

int ScriptedVormel::GetFwDate(std::uint8_t* /*record*/, int deviceIndex) {
    return logged("GetFwDate", {show(deviceIndex)});
}

int ScriptedVormel::GetSlaveCount(int deviceIndex) {
    return logged("GetSlaveCount", {show(deviceIndex)});
}

int ScriptedVormel::GetSlaveFwVersion(std::uint8_t* /*record*/, int deviceIndex, int slave) {
    return logged("GetSlaveFwVersion", {show(deviceIndex), show(slave)});
}

int ScriptedVormel::GetSlaveFwDate(std::uint8_t* /*record*/, int deviceIndex, int slave) {
    return logged("GetSlaveFwDate", {show(deviceIndex), show(slave)});
}

int ScriptedVormel::QueueInput(int deviceIndex) {
    return logged("QueueInput", {show(deviceIndex)});
}

int ScriptedVormel::DiscardInput(int deviceIndex) {
    return logged("DiscardInput", {show(deviceIndex)});
}

int ScriptedVormel::QueueJoystickInput(int deviceIndex) {
    return logged("QueueJoystickInput", {show(deviceIndex)});
}

int ScriptedVormel::DiscardJoystickInput(int deviceIndex) {
    return logged("DiscardJoystickInput", {show(deviceIndex)});
}

int ScriptedVormel::GetJoystickAxisCount(int deviceIndex) {
    return logged("GetJoystickAxisCount", {show(deviceIndex)});
}

int ScriptedVormel::GetJoystickAxisSize(int deviceIndex) {
    return logged("GetJoystickAxisSize", {show(deviceIndex)});
}

int ScriptedVormel::GetJoystickButtonCount(int deviceIndex) {
    return logged("GetJoystickButtonCount", {show(deviceIndex)});
}

// The record is not filled, so code that decodes it sees its own initial bytes.
int ScriptedVormel::GetJoystick(int deviceIndex, std::uint8_t* /*record*/) {
    return logged("GetJoystick", {show(deviceIndex)});
}

// Only the device index is recorded. A test can tell that a command was sent and to which device,
// but not its bytes.
int ScriptedVormel::SetHidCommand(int deviceIndex, const std::uint8_t* /*command*/) {
    return logged("SetHidCommand", {show(deviceIndex)});
}

// Works like the switch reads, but compares the 16-bit reading with a last-read copy of its own,
// which is why readLatched is not used. Limits and band are handed out on each successful read,
// yet changing them alone does not give a 2.
int ScriptedVormel::GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                     std::uint16_t& kind, std::uint16_t& minimum, std::uint16_t& maximum,
                                     std::uint16_t& bandLow, std::uint16_t& bandHigh) {
    Item* entry = find(CLASS_ANALOG_CONTROL, selector, item);
    if (!entry) return 0;
    if (entry->forced) return entry->forced;
    value = entry->analog;
    kind = 0;
    minimum = entry->minimum;
    maximum = entry->maximum;
    bandLow = entry->bandLow;
    bandHigh = entry->bandHigh;
    bool changed = entry->analog != entry->analogLastRead || entry->changeMark;
    entry->analogLastRead = entry->analog;
    entry->changeMark = false;
    return changed ? 2 : 1;
}

// Scripted limits take precedence: if the item has a list, the return is the number of pairs
// written and the scripted result is ignored. The list is found by item alone, whatever the
// selector.
int ScriptedVormel::GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums,
                                           int* maximums, int capacity) {
    // Logged before the lookup, so the call is recorded whether or not there are limits.
    const int result = logged("GetAnalogDisplayLimits", {show(selector), show(item), show(capacity)});
    auto limits = displayLimits_.find(item);
    if (limits == displayLimits_.end()) return result;
    int written = 0;
    for (const auto& [minimum, maximum] : limits->second) {
        // Stops at the room the caller has: three pairs with a capacity of 2 write two and return
        // 2. A capacity of 0 or less writes nothing and returns 0.
        if (written >= capacity) break;
        minimums[written] = minimum;
        maximums[written] = maximum;
        ++written;
    }
    return written;
}

// A query, not logged: the pair of the item's limits at the device's place
// among the devices that carry the gauge (the last pair past the list).
int ScriptedVormel::GetAnalogDisplayLimitsForDevice(int deviceIndex, std::uint8_t selector, std::uint16_t item,
                                                    int* minimum, int* maximum) {
    const Key gauge{CLASS_ANALOG_DISPLAY, selector, item};
    const auto limits = displayLimits_.find(item);
    // A pair of zeros stands for no limits. It stays in place if the item has no list, the list is
    // empty or the device does not carry the gauge.
    std::pair<int, int> found{0, 0};
    if (limits != displayLimits_.end() && !limits->second.empty() && carries(deviceIndex, gauge)) {
        std::size_t place = 0;
        // Counts the carriers with a smaller index. If devices 1 and 4 carry the gauge, device 4
        // has place 1 and gets the second pair; a carrier in third place with only two pairs
        // scripted gets the second as well. The test for an empty list above is what keeps size()
        // - 1 from wrapping.
        for (int below = 0; below < deviceIndex; ++below) place += carries(below, gauge) ? 1 : 0;
        found = limits->second[std::min(place, limits->second.size() - 1)];
    }
    // Either pointer may be null if the caller wants just one end. With no limits, zeros are
    // written.
    if (minimum) *minimum = found.first;
    if (maximum) *maximum = found.second;
    // A scripted pair of 0 and 0 cannot be told from a missing one and also returns 0.
    return found == std::pair{0, 0} ? 0 : 1;
}

int ScriptedVormel::GetElevatorTrimLimits(std::uint8_t* /*limits*/) {
    return logged("GetElevatorTrimLimits", {});
}

// With classStatusFollowsItems off, each class claims to have changed, so a caller that asks first
// still reads its items.
int ScriptedVormel::GetChangeStatusForClass(std::uint8_t itemClass) {
    if (!classStatusFollowsItems) return 2;
    // Asking uses up the news: erase returns 1 for a class changed since the last question, giving
    // 2, and the next question gives 1. Several changes in between count as one.
    return changedClasses_.erase(itemClass) > 0 ? 2 : 1;
}

// Unlike the support queries for indicators and the other outputs, this one and IsTestingSupported
// are logged and take their answer from the scripted results, so they say 0 until a test scripts
// otherwise.
int ScriptedVormel::IsBlankingSupported(std::uint16_t blankId) {
    return logged("IsBlankingSupported", {show(blankId)});
}

int ScriptedVormel::IsTestingSupported(std::uint16_t testId) {
    return logged("IsTestingSupported", {show(testId)});
}

// The output commands from here on only record and answer. They do not check supported_, so a
// command to an unsupported item is recorded like any other, and no state changes that a later
// read could show.
int ScriptedVormel::SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return logged("SetIndicator", {show(selector), show(item), show(value)});
}

int ScriptedVormel::TurnOnIndicator(std::uint8_t selector, std::uint16_t item) {
    return logged("TurnOnIndicator", {show(selector), show(item)});
}

int ScriptedVormel::TurnOffIndicator(std::uint8_t selector, std::uint16_t item) {
    return logged("TurnOffIndicator", {show(selector), show(item)});
}

int ScriptedVormel::TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return logged("TurnOnAnnunciator", {show(selector), show(item)});
}

int ScriptedVormel::TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return logged("TurnOffAnnunciator", {show(selector), show(item)});
}

int ScriptedVormel::SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return logged("SetIlluminator", {show(selector), show(item), show(value)});
}

// Recorded as the full int, without the narrowing to 16 bits that LinkedVormel applies before its
// library call.
int ScriptedVormel::SetActuator(std::uint8_t selector, std::uint16_t item, int value) {
    return logged("SetActuator", {show(selector), show(item), show(value)});
}

int ScriptedVormel::SetElevatorTrim(int value) {
    return logged("SetElevatorTrim", {show(value)});
}

int ScriptedVormel::TripCircuitBreaker(std::uint8_t selector, std::uint16_t item) {
    return logged("TripCircuitBreaker", {show(selector), show(item)});
}

int ScriptedVormel::ClearCircuitBreaker(std::uint8_t selector, std::uint16_t item) {
    return logged("ClearCircuitBreaker", {show(selector), show(item)});
}

int ScriptedVormel::SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) {
    return logged("SetLandingGearIndicators", {show(leg1), show(leg2), show(leg3)});
}

int ScriptedVormel::SetMarkerBeaconIndicators(std::uint8_t value) {
    return logged("SetMarkerBeaconIndicators", {show(value)});
}

int ScriptedVormel::EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                                         int decimalPosition, std::uint8_t flagBit) {
    return logged("EncodeDigitalDisplay", {show(selector), show(item), show(value), show(digitCount),
                                           show(decimalPosition), show(flagBit)});
}

// The text goes through the quoting form of show(), so blanks in it remain visible in the recorded
// call and a null text can be told from an empty one.
int ScriptedVormel::EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                               int decimalPosition, std::uint8_t flagBit) {
    return logged("EncodeDigitalDisplayString",
                  {show(selector), show(item), show(text), show(decimalPosition), show(flagBit)});
}

int ScriptedVormel::SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) {
    return logged("SetAnalogDisplay", {show(selector), show(item), show(permille)});
}

int ScriptedVormel::SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment,
                                            int rawValue) {
    return logged("SetAnalogDisplaySegment", {show(selector), show(item), show(segment), show(rawValue)});
}

int ScriptedVormel::BlankDevice(std::uint8_t blankId) {
    return logged("BlankDevice", {show(blankId)});
}

int ScriptedVormel::TestDevice(std::uint8_t testId) {
    return logged("TestDevice", {show(testId)});
}

int ScriptedVormel::SetMetadata(std::uint8_t subCode, std::uint8_t value) {
    return logged("SetMetadata", {show(subCode), show(value)});
}

int ScriptedVormel::SetElevatorTrimHandTurns(std::uint16_t turns) {
    return logged("SetElevatorTrimHandTurns", {show(turns)});
}

int ScriptedVormel::SetElevatorTrimTravelTime(std::uint16_t time) {
    return logged("SetElevatorTrimTravelTime", {show(time)});
}

int ScriptedVormel::SetElevatorTrimTakeoffRange(int low, int high) {
    return logged("SetElevatorTrimTakeoffRange", {show(low), show(high)});
}

// Neither buffer is written, not even with a terminating zero, so a caller that prints them must
// have set them up first.
int ScriptedVormel::GetInputData(int deviceIndex, char* /*rawOut*/, char* /*textOut*/) {
    return logged("GetInputData", {show(deviceIndex)});
}

// The answer does not follow the filter calls below: SetClassFilter leaves no state behind, and a
// test scripts this result by itself.
int ScriptedVormel::IsClassOK(int itemClass) {
    return logged("IsClassOK", {show(itemClass)});
}

// The filter calls down to the end are recorded but filter nothing here; scripted items stay
// readable. A test checks them by their order in calls_, for example a Reset followed by its Sets.
int ScriptedVormel::ResetClassFilter() {
    return logged("ResetClassFilter", {});
}

int ScriptedVormel::SetClassFilter(int itemClass) {
    return logged("SetClassFilter", {show(itemClass)});
}

int ScriptedVormel::ResetSelectorFilter() {
    return logged("ResetSelectorFilter", {});
}

int ScriptedVormel::SetSelectorFilter(int selector) {
    return logged("SetSelectorFilter", {show(selector)});
}

int ScriptedVormel::ResetAnalogControlFilter() {
    return logged("ResetAnalogControlFilter", {});
}

int ScriptedVormel::SetAnalogControlFilter(int item) {
    return logged("SetAnalogControlFilter", {show(item)});
}

int ScriptedVormel::ResetDigitalControlFilter() {
    return logged("ResetDigitalControlFilter", {});
}

int ScriptedVormel::SetDigitalControlFilter(int item) {
    return logged("SetDigitalControlFilter", {show(item)});
}

int ScriptedVormel::ResetEncoderFilter() {
    return logged("ResetEncoderFilter", {});
}

int ScriptedVormel::SetEncoderFilter(int item) {
    return logged("SetEncoderFilter", {show(item)});
}

int ScriptedVormel::ResetAnnunciatorFilter() {
    return logged("ResetAnnunciatorFilter", {});
}

int ScriptedVormel::SetAnnunciatorFilter(int item) {
    return logged("SetAnnunciatorFilter", {show(item)});
}

int ScriptedVormel::ResetIndicatorFilter() {
    return logged("ResetIndicatorFilter", {});
}

int ScriptedVormel::SetIndicatorFilter(int item) {
    return logged("SetIndicatorFilter", {show(item)});
}

int ScriptedVormel::ResetIlluminatorFilter() {
    return logged("ResetIlluminatorFilter", {});
}

int ScriptedVormel::SetIlluminatorFilter(int item) {
    return logged("SetIlluminatorFilter", {show(item)});
}

int ScriptedVormel::ResetActuatorFilter() {
    return logged("ResetActuatorFilter", {});
}

int ScriptedVormel::SetActuatorFilter(int item) {
    return logged("SetActuatorFilter", {show(item)});
}

int ScriptedVormel::ResetCircuitBreakerFilter() {
    return logged("ResetCircuitBreakerFilter", {});
}

int ScriptedVormel::SetCircuitBreakerFilter(int item) {
    return logged("SetCircuitBreakerFilter", {show(item)});
}

int ScriptedVormel::ResetDigitalDisplayFilter() {
    return logged("ResetDigitalDisplayFilter", {});
}

int ScriptedVormel::SetDigitalDisplayFilter(int item) {
    return logged("SetDigitalDisplayFilter", {show(item)});
}

int ScriptedVormel::ResetAnalogDisplayFilter() {
    return logged("ResetAnalogDisplayFilter", {});
}

int ScriptedVormel::SetAnalogDisplayFilter(int item) {
    return logged("SetAnalogDisplayFilter", {show(item)});
}

int ScriptedVormel::ResetCalibrationFilter() {
    return logged("ResetCalibrationFilter", {});
}

int ScriptedVormel::SetCalibrationFilter(int item) {
    return logged("SetCalibrationFilter", {show(item)});
}

int ScriptedVormel::ResetMetadataFilter() {
    return logged("ResetMetadataFilter", {});
}

int ScriptedVormel::SetMetadataFilter(int item) {
    return logged("SetMetadataFilter", {show(item)});
}

}  // namespace axo::testgui
