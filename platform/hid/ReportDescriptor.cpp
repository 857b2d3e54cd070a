/*
 * Turns the bytes of a HID report descriptor into report lengths, input capabilities and the
 * answer whether reports carry ids. Parser::run() goes item by item: global items change a state
 * that lasts, local items gather usages for the next main item, and a data item joins the two,
 * adding its bits to the total of its report id and, for input, its usages to the capabilities.
 * The first fault lands in error_, ends the walk and leaves the result without capabilities. A
 * Parser serves for one run, since the results are moved out of it.
 */
#include "platform/hid/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace axo::hid {

namespace {

// The values are bits 2 and 3 of an item's prefix byte, which readItem() casts directly.
enum class ItemType : std::uint8_t { main = 0, global = 1, local = 2, reserved = 3 };

namespace mainTag {
constexpr std::uint8_t input = 0x8, output = 0x9, collection = 0xA, feature = 0xB, endCollection = 0xC;
}
namespace globalTag {
constexpr std::uint8_t usagePage = 0x0, reportSize = 0x7, reportId = 0x8, reportCount = 0x9, push = 0xA,
                       pop = 0xB, lastDefined = 0xB;
}
namespace localTag {
constexpr std::uint8_t usage = 0x0, usageMinimum = 0x1, usageMaximum = 0x2;
}

constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint32_t kDataConstant = 0x1;  // main item data bit 0: constant (padding)
constexpr std::uint32_t kDataVariable = 0x2;  // bit 1: variable; clear: array
constexpr std::uint64_t kMaxReportBits = 0xFFFEull * 8;  // the length with its id byte fits 16 bits

struct Item {
    ItemType type;
    std::uint8_t tag;
    std::uint8_t size;  // data bytes: 0, 1, 2 or 4
    std::uint32_t data;
    // Position of the prefix byte, kept for the error texts.
    std::size_t offset;
};

struct Globals {
    std::uint16_t usagePage = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    // 0 means that no id is in force; reportIdItem() refuses 0 as a declared id, so the two cannot
    // be confused.
    std::uint8_t reportId = 0;
};

// A usage as a local item gives it: a 4-byte (extended) usage carries its own
// page, a shorter one takes the page in force at the main item.
struct LocalUsage {
    std::optional<std::uint16_t> page;
    std::uint16_t id = 0;
};

// A single usage has min equal to max and isRange false; a declared range of one usage keeps
// isRange true. An empty page is filled in by addInputCaps().
struct UsageEntry {
    std::optional<std::uint16_t> page;
    std::uint16_t min = 0;
    std::uint16_t max = 0;
    bool isRange = false;
};

// minimum and maximum each wait for their counterpart; closeRange() turns the pair into one entry
// of usages.
struct Locals {
    std::vector<UsageEntry> usages;
    std::optional<LocalUsage> minimum;
    std::optional<LocalUsage> maximum;
};

// kDirections is the size of the per-direction array and also marks feature items, for which
// dataItem() returns before it would index that array.
enum Direction { kInput, kOutput, kDirections };

class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    DescriptorParse run() {
        if (bytes_.empty()) return failure("the descriptor is empty", 0);
        std::size_t pos = 0;
        // The handlers return nothing, so error_ is what tells the loop to stop.
        while (pos < bytes_.size() && error_.empty()) {
            std::optional<Item> item = readItem(pos);
            if (!item) break;
            // The prefix byte plus its data; readItem() has checked that both lie within the
            // descriptor.
            pos += 1 + item->size;
            handle(*item);
        }
        if (error_.empty() && depth_ != 0)
            error_ = "report descriptor: " + std::to_string(depth_) + " collection(s) not closed at the end";
        if (!error_.empty()) return {std::nullopt, error_, false};
        // Computed last, because the items of one report may be spread over the descriptor and the
        // totals are complete only here.
        caps_.inputReportByteLength = reportByteLength(kInput);
        caps_.outputReportByteLength = reportByteLength(kOutput);
        return {std::move(caps_), {}, usesReportIds_};
    }

private:
    DescriptorParse failure(std::string_view what, std::size_t offset) {
        fail(what, offset);
        return {std::nullopt, error_};
    }
    // Keeps the first fault, as later ones may just follow from it.
    void fail(std::string_view what, std::size_t offset) {
        if (error_.empty())
            error_ = "report descriptor: " + std::string(what) + " at byte " + std::to_string(offset);
    }

    // Splits the prefix into tag (high four bits), type (two bits) and size code (low two bits).
    // For 75 08 that is tag 7, global, one data byte: a report size of 8.
    std::optional<Item> readItem(std::size_t pos) {
        const std::uint8_t prefix = bytes_[pos];
        // Tested before the split, because 0xFE would otherwise pass for a reserved item with 2
        // data bytes, and the walk would lose step with the real length of the item.
        if (prefix == kLongItemPrefix) {
            fail("long item (not supported)", pos);
            return std::nullopt;
        }
        // Size code 3 stands for four bytes, not three.
        static constexpr std::array<std::uint8_t, 4> kSizes = {0, 1, 2, 4};
        Item item{static_cast<ItemType>((prefix >> 2) & 0x3), static_cast<std::uint8_t>(prefix >> 4),
                  kSizes[prefix & 0x3], 0, pos};
        // run() calls this with pos inside the descriptor, so the subtraction cannot wrap.
        if (item.size > bytes_.size() - pos - 1) {
            fail("truncated item", pos);
            return std::nullopt;
        }
        // Data is little-endian: 06 00 FF sets usage page 0xFF00.
        for (std::size_t i = 0; i < item.size; ++i)
            item.data |= static_cast<std::uint32_t>(bytes_[pos + 1 + i]) << (8 * i);
        return item;
    }

    void handle(const Item& item) {
        switch (item.type) {
            case ItemType::main: mainItem(item); break;
            case ItemType::global: globalItem(item); break;
            case ItemType::local: localItem(item); break;
            case ItemType::reserved: break;  // skipped, as the kernel skips it
        }
    }

    void mainItem(const Item& item) {
        switch (item.tag) {
            case mainTag::collection: ++depth_; break;
            case mainTag::endCollection:
                if (depth_ == 0) fail("End Collection without an open collection", item.offset);
                else --depth_;
                break;
            case mainTag::input: dataItem(item, kInput); break;
            case mainTag::output: dataItem(item, kOutput); break;
            // Feature items get no length or capabilities, but they still go through the report id
            // checks.
            case mainTag::feature: dataItem(item, kDirections); break;
            // Skipped, as the kernel skips it: firmware that pads its
            // descriptor with 0x00 bytes ships, and its node works.
            default: break;
        }
        // Done for collections too. In 09 05 A1 01 09 30 09 31, usage 05 belongs to the
        // collection, and the input item that follows sees just 30 and 31.
        locals_ = Locals{};  // local items apply to the next main item only
    }

    void globalItem(const Item& item) {
        switch (item.tag) {
            case globalTag::usagePage:
                if (item.data > 0xFFFF) fail("usage page above 0xFFFF", item.offset);
                globals_.usagePage = static_cast<std::uint16_t>(item.data);
                break;
            case globalTag::reportSize: globals_.reportSize = item.data; break;
            case globalTag::reportCount: globals_.reportCount = item.data; break;
            case globalTag::reportId: reportIdItem(item); break;
            case globalTag::push: stack_.push_back(globals_); break;
            case globalTag::pop:
                if (stack_.empty()) {
                    fail("Pop without a Push", item.offset);
                    break;
                }
                // This brings back the report id as well, possibly the 0 from before the first id;
                // dataItem() refuses a report item in that state.
                globals_ = stack_.back();
                stack_.pop_back();
                break;
            default:
                // Logical and physical extents, units: not needed here.
                if (item.tag > globalTag::lastDefined) fail("unknown global item", item.offset);
                break;
        }
    }

    void reportIdItem(const Item& item) {
        if (item.data == 0 || item.data > 0xFF) return fail("report id out of range 1 to 255", item.offset);
        // Ids apply to a device as a whole: either its reports start with an id byte or they do
        // not. Fields counted before the first id would belong to no numbered report.
        if (sawItemWithoutId_) return fail("report id after report items without one", item.offset);
        usesReportIds_ = true;
        globals_.reportId = static_cast<std::uint8_t>(item.data);
    }

    void localItem(const Item& item) {
        LocalUsage usage = localUsage(item);
        switch (item.tag) {
            case localTag::usage: locals_.usages.push_back({usage.page, usage.id, usage.id, false}); break;
            case localTag::usageMinimum: locals_.minimum = usage; break;
            case localTag::usageMaximum: locals_.maximum = usage; break;
            default: return;  // designators, strings, delimiters: not needed here
        }
        // Minimum and maximum may come in either order; the second one closes the range.
        if (locals_.minimum && locals_.maximum) closeRange(item.offset);
    }

    // A 4-byte value such as 0x00090001 means usage 1 on page 9.
    static LocalUsage localUsage(const Item& item) {
        if (item.size == 4)
            return {static_cast<std::uint16_t>(item.data >> 16), static_cast<std::uint16_t>(item.data)};
        return {std::nullopt, static_cast<std::uint16_t>(item.data)};
    }

    // Both ends are cleared first, so that the next pair starts afresh. A page given at one end
    // alone holds for the whole range.
    void closeRange(std::size_t offset) {
        const LocalUsage min = *locals_.minimum, max = *locals_.maximum;
        locals_.minimum.reset();
        locals_.maximum.reset();
        if (min.page && max.page && *min.page != *max.page)
            return fail("usage range across usage pages", offset);
        // With this refused, the span computed in addInputCaps() cannot wrap.
        if (min.id > max.id) return fail("usage minimum above usage maximum", offset);
        locals_.usages.push_back({min.page ? min.page : max.page, min.id, max.id, true});
    }

    void dataItem(const Item& item, Direction direction) {
        if (usesReportIds_ && globals_.reportId == 0)
            return fail("report item without a report id", item.offset);
        // Set ahead of the early returns below, so features and items of zero bits count as well.
        if (!usesReportIds_) sawItemWithoutId_ = true;
        // With both factors at 65535 or less, the product fits easily in 64 bits, and
        // addValueCap() can narrow size and count to 16 bits without loss.
        if (globals_.reportCount > 0xFFFF) return fail("report count above 65535", item.offset);
        if (globals_.reportSize > 0xFFFF) return fail("report size above 65535", item.offset);
        const std::uint64_t bits = std::uint64_t{globals_.reportSize} * globals_.reportCount;
        if (bits == 0 || direction == kDirections) return;  // feature reports: not needed here
        // A device without report ids collects everything under index 0.
        std::uint64_t& total = reportBits_[direction][globals_.reportId];
        total += bits;
        if (total > kMaxReportBits) return fail("report longer than 65534 bytes", item.offset);
        // Constant input items are padding: their bits count towards the length, but they give no
        // capability.
        if (direction == kInput && !(item.data & kDataConstant)) addInputCaps(item.data & kDataVariable);
    }

    // One capability per usage or usage range, in the order declared. Fields
    // of a variable item take the usages in turn and the last usage repeats
    // for the rest; a range never claims more usages than there are fields.
    // The usages of an array item are the values its selectors can take.
    void addInputCaps(bool variable) {
        std::vector<UsageEntry> usages = locals_.usages;
        for (const auto& lone : {locals_.minimum, locals_.maximum})  // half a range: one usage
            if (lone) usages.push_back({lone->page, lone->id, lone->id, false});
        // Fields without any usage still get one capability, with usage 0 on the page in force.
        if (usages.empty()) usages.push_back({});
        // An array item reports which usages are active, so it counts as buttons whatever its
        // field size; a variable item does so only with fields of one bit.
        const bool buttons = !variable || globals_.reportSize == 1;
        std::uint32_t remaining = globals_.reportCount;
        for (std::size_t i = 0; i < usages.size() && remaining > 0; ++i) {
            UsageEntry entry = usages[i];
            // For an array this stays as it is and remaining never drops, so each declared usage
            // gets its capability.
            std::uint32_t fields = remaining;
            if (variable) {
                const std::uint32_t span = std::uint32_t{entry.max} - entry.min + 1;
                // The last entry skips this limit and takes all that is left: with 6 fields and
                // usages 30 and 31, usage 30 gets 1 field and 31 gets 5.
                if (i + 1 < usages.size()) fields = std::min(span, remaining);
                // Range 1 to 8 over 3 fields becomes 1 to 3. A last range with more fields than
                // usages keeps its maximum.
                if (entry.isRange && fields < span)
                    entry.max = static_cast<std::uint16_t>(entry.min + fields - 1);
                remaining -= fields;
            }
            const std::uint16_t page = entry.page.value_or(globals_.usagePage);
            if (buttons) addButtonCap(entry, page);
            else addValueCap(entry, page, fields);
        }
    }

    // Fills either usage or usageMin and usageMax and leaves the other at its default; isRange
    // tells readers which one holds.
    void addButtonCap(const UsageEntry& entry, std::uint16_t page) {
        ButtonCap cap;
        cap.reportId = globals_.reportId;
        cap.usagePage = page;
        cap.isRange = entry.isRange;
        (entry.isRange ? cap.usageMin : cap.usage) = entry.min;
        if (entry.isRange) cap.usageMax = entry.max;
        caps_.inputButtonCaps.push_back(cap);
    }

    void addValueCap(const UsageEntry& entry, std::uint16_t page, std::uint32_t fields) {
        ValueCap cap;
        cap.reportId = globals_.reportId;
        cap.usagePage = page;
        cap.isRange = entry.isRange;
        (entry.isRange ? cap.usageMin : cap.usage) = entry.min;
        if (entry.isRange) cap.usageMax = entry.max;
        cap.bitSize = static_cast<std::uint16_t>(globals_.reportSize);
        cap.reportCount = static_cast<std::uint16_t>(fields);
        caps_.inputValueCaps.push_back(cap);
    }

    // Takes the longest report among all ids, rounds it up to whole bytes and adds the id byte: 12
    // bits give 2 + 1 = 3. The id byte is counted even for a device without ids. 0 means there is
    // no report in this direction.
    std::uint16_t reportByteLength(Direction direction) const {
        const auto& bits = reportBits_[direction];
        const std::uint64_t longest = *std::max_element(bits.begin(), bits.end());
        return longest == 0 ? 0 : static_cast<std::uint16_t>((longest + 7) / 8 + 1);
    }

    // A view, not a copy; the bytes need to live only as long as the parse, since the result does
    // not refer to them.
    std::span<const std::uint8_t> bytes_;
    Globals globals_;
    std::vector<Globals> stack_;
    Locals locals_;
    int depth_ = 0;
    bool usesReportIds_ = false;
    // At most one of this flag and usesReportIds_ becomes true, because each is set only while the
    // other is clear.
    bool sawItemWithoutId_ = false;
    // Bits per report id and direction; sized to every id a byte can hold.
    std::array<std::array<std::uint64_t, 256>, kDirections> reportBits_{};
    Capabilities caps_;
    std::string error_;
};

}  // namespace

DescriptorParse parseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    return Parser(descriptor).run();
}

}  // namespace axo::hid
