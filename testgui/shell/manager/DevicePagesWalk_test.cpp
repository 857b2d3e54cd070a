// Every row of the device-to-pages table, walked from the outside: a device
// of each product id, with the layout, selector, item selectors and slave
// units the row's condition needs, gets exactly the pages the table lists,
// each made by the program's page classes and built from its resource; the
// product ids without a page class or without a row get the error boxes.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testgui/shell/testsupport/DevicePageFixture.h"
#include "testgui/shell/testsupport/WalkVormel.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

struct ItemSelector {
    std::uint8_t itemClass = 0;
    std::uint16_t item = 0;
    int selector = 0;
};

// A selector left out stays -1, so a plain {158} also checks that the page was made for no
// selector.
struct ExpectedPage {
    int dialogId = 0;
    int selector = -1;
};

// One device to plug and the pages it must get. The rows are positional, so the order of the
// fields matters: {"D003_D1", 0xD003, {{162, 1}}, 0, 1} means page 162 with selector 1, layout 0
// and device selector 1.
struct WalkCase {
    const char* name = "";
    int productId = 0;
    std::vector<ExpectedPage> pages{};  // in page-list order; empty: the error boxes
    int layout = 0;
    int deviceSelector = -1;
    std::vector<ItemSelector> itemSelectors{};  // every other item is not carried (-1)
    std::vector<int> slaveKinds{};
    bool silent = false;  // no answer to its full report: no firmware record
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase. Without it a failure message would show the raw bytes of the struct instead of the
// case name.
void PrintTo(const WalkCase& walk, std::ostream* out) { *out << walk.name; }

// For example, {kSwitchClass, 206, 2} gives item 206 of class 2 the selector 2, the same 2 that
// page 135 must carry in C201_slave128_no115.
constexpr std::uint8_t kSwitchClass = 2;   // item selectors S(2, i)
// Item 47 on D00B and item 5 on D00F choose between two pages: selector 0 expects page 163,
// selector 1 page 164, and a device without the item gets neither.
constexpr std::uint8_t kEncoderClass = 3;  // item selectors S(3, i)
// With a slave unit of kind 128, C201 expects page 135, or 137 when item 115 is carried; kind 144
// expects page 167 instead.
constexpr int kSlaveUnit128 = 128;
constexpr int kSlaveUnit144 = 144;

// Expected for B200 and for B201 under layouts 0 and 1 alike. The ids stand in page-list order,
// which the test compares position by position, so they must not be sorted.
const std::vector<ExpectedPage> kTwinTurboprop = {{154}, {153}, {152}, {149}, {150}, {147}, {148}, {151}};

// Builds the parameters in three parts: written-out rows with their conditions, products that
// share one page, and products that must get none. The names end up in the test names, so each
// must be unique and hold only letters, digits and underscores.
std::vector<WalkCase> walkCases() {
    std::vector<WalkCase> cases = {
        {"B200", 0xB200, kTwinTurboprop},
        {"B201_layout0", 0xB201, kTwinTurboprop},
        {"B201_layout1", 0xB201, kTwinTurboprop, 1},
        {"C200", 0xC200, {{158}}},
        {"C201_noSlaves", 0xC201, {{134}, {129}}},
        {"C201_slave128_no115", 0xC201, {{134}, {135, 2}, {129}}, 0, -1, {{kSwitchClass, 206, 2}}, {kSlaveUnit128}},
        {"C201_slave128_115", 0xC201, {{134}, {137, 1}, {129}}, 0, -1, {{kSwitchClass, 115, 1}}, {kSlaveUnit128}},
        {"C201_slave144", 0xC201, {{134}, {167, 3}, {129}}, 0, -1, {{kSwitchClass, 206, 3}}, {kSlaveUnit144}},
        // A stack that did not answer names no slave unit, yet gets its GPS pages, at start and arriving alike.
        {"C201_silent", 0xC201, {{134}, {135}, {167}, {129}}, 0, -1, {}, {}, true},
        {"C202", 0xC202, {{181}}},
        {"C206", 0xC206, {{159}}},
        {"D000", 0xD000, {{131}}},
        {"D001", 0xD001, {{132}}},
        {"D002_no115", 0xD002, {{135, 4}}, 0, -1, {{kSwitchClass, 206, 4}}},
        {"D002_115", 0xD002, {{137, 0}}, 0, -1, {{kSwitchClass, 115, 0}}},
        {"D003_D1", 0xD003, {{162, 1}}, 0, 1},
        {"D003_D0", 0xD003, {{130, 0}}, 0, 0},
        {"D003_D2", 0xD003, {{130, 2}}, 0, 2},
        {"D004", 0xD004, {{140}}},
        {"D005", 0xD005, {{143}}},
        {"D006_no12", 0xD006, {{139}}},
        {"D006_12", 0xD006, {{182}}, 0, -1, {{kSwitchClass, 12, 0}}},
        {"D007", 0xD007, {{141}}},
        {"D009", 0xD009, {{146}}},
        {"D00A", 0xD00A, {{138}}},
        {"D00B_47is0", 0xD00B, {{144}, {161}, {163, 0}}, 0, -1, {{kEncoderClass, 47, 0}}},
        {"D00B_47is1", 0xD00B, {{144}, {161}, {164, 1}}, 0, -1, {{kEncoderClass, 47, 1}}},
        {"D00B_no47", 0xD00B, {{144}, {161}}},
        {"D00C", 0xD00C, {{186}}},
        {"D00D", 0xD00D, {{156}}},
        {"D00E", 0xD00E, {{157}}},
        {"D00F_5is0", 0xD00F, {{161}, {163, 0}}, 0, -1, {{kEncoderClass, 5, 0}}},
        {"D00F_5is1", 0xD00F, {{161}, {164, 1}}, 0, -1, {{kEncoderClass, 5, 1}}},
        {"D00F_no5", 0xD00F, {{161}}},
        {"D010", 0xD010, {{166}}},
        {"D011", 0xD011, {{165}}},
        {"D012", 0xD012, {{133}}},
        {"D013", 0xD013, {{167, 5}}, 0, -1, {{kSwitchClass, 206, 5}}},
        {"D014", 0xD014, {{180}}},
        {"D04F", 0xD04F, {{180}}},
        {"D065", 0xD065, {{180}}},
        {"D015", 0xD015, {{172}}, 2},
        {"D016_D1", 0xD016, {{169, 1}}, 0, 1},
        {"D016_D0", 0xD016, {{168, 0}}, 0, 0},
        {"D016_D3", 0xD016, {{168, 3}}, 0, 3},
        {"D017", 0xD017, {{171}}},
        {"D018", 0xD018, {{170}}},
        {"D019", 0xD019, {{176}}},
        {"D01A", 0xD01A, {{154}}},
        {"D01B", 0xD01B, {{173}}},
        {"D01C", 0xD01C, {{174}}},
        {"D01D", 0xD01D, {{134}}},
        {"D01E_slave144", 0xD01E, {{134}, {167, 1}}, 0, -1, {{kSwitchClass, 206, 1}}, {kSlaveUnit144}},
        {"D01E_silent", 0xD01E, {{134}, {135}, {167}}, 0, -1, {}, {}, true},
        {"D01F", 0xD01F, {{151}}},
        {"D020", 0xD020, {{152}, {148}}},
        {"D021", 0xD021, {{146}}},
        {"D022_D1", 0xD022, {{187, 1}}, 0, 1},
        {"D022_D0", 0xD022, {{178, 0}}, 0, 0},
        {"D024", 0xD024, {{179}}},
        {"D025", 0xD025, {{190}}},
        {"D027", 0xD027, {{183}}},
        {"D02A", 0xD02A, {{237}}},
        {"D02E", 0xD02E, {{192}}},
        {"D033", 0xD033, {{194}}},
        {"D036", 0xD036, {{191}}},
        {"D038", 0xD038, {{198}}},
        {"D039", 0xD039, {{199}}},
        {"D03A", 0xD03A, {{141}}},
        {"D03B", 0xD03B, {{195}}},
        {"D03C", 0xD03C, {{197}}},
        {"D040", 0xD040, {{208}}},
        {"D041", 0xD041, {{207}}},
        {"D042", 0xD042, {{200}}},
        {"D043", 0xD043, {{202}}},
        {"D044", 0xD044, {{204}}},
        {"D045", 0xD045, {{210}}},
        {"D046", 0xD046, {{225}}},
        {"D048", 0xD048, {{213}}},
        {"D049", 0xD049, {{214}}},
        {"D04A", 0xD04A, {{215}}},
        {"D04B", 0xD04B, {{216}}},
        {"D04C", 0xD04C, {{217}}},
        {"D04D", 0xD04D, {{218}}},
        {"D04E_layout0", 0xD04E, {}},
        {"D04E_layout1", 0xD04E, {{227}}, 1},
        {"D050_layout0", 0xD050, {{223}}, 0},
        {"D050_layout1", 0xD050, {{224}}, 1},
        {"D050_layout2", 0xD050, {{220}}, 2},
        {"D050_layout3", 0xD050, {{222}}, 3},
        {"D050_layout4", 0xD050, {}, 4},
        {"D051", 0xD051, {{201}}},
        {"D052", 0xD052, {{226}}},
        {"D053", 0xD053, {{238}}},
        {"D054_layout0", 0xD054, {{251}}, 0},
        {"D054_layout1", 0xD054, {{251}}, 1},
        {"D054_layout2", 0xD054, {}, 2},
        {"D056", 0xD056, {{241}}},
        {"D057_layout0", 0xD057, {{250}}, 0},
        {"D057_layout1", 0xD057, {{252}}, 1},
        {"D057_layout2", 0xD057, {}, 2},
        {"D057_layout3", 0xD057, {{258}}, 3},
        {"D058_layout0", 0xD058, {{239}}, 0},
        {"D058_layout1", 0xD058, {{240}}, 1},
        {"D058_layout2", 0xD058, {}, 2},
        {"D059", 0xD059, {{257}}},
        {"D05A_layout0", 0xD05A, {{233}}, 0},
        {"D05A_layout1", 0xD05A, {{231}}, 1},
        {"D05A_layout2", 0xD05A, {}, 2},
        {"D05B", 0xD05B, {{235}}},
        {"D05C", 0xD05C, {{236}}},
        {"D05D", 0xD05D, {{249}}},
        {"D05E", 0xD05E, {{245}}},
        {"D05F", 0xD05F, {{247}}},
        {"D060", 0xD060, {{248}}},
        {"D061", 0xD061, {{253}}},
        {"D062_noClass", 0xD062, {}},
        {"D063_noClass", 0xD063, {}},
        {"D064", 0xD064, {{244}}},
        {"D066", 0xD066, {{261}}},
        {"D067", 0xD067, {{259}}},
        {"D069_noClass", 0xD069, {}},
    };
    // Products that share one page of the table.
    const std::pair<std::vector<int>, int> shared[] = {
        {{0xC203, 0xC204, 0xC205, 0xC207, 0xC208, 0xD023, 0xD02B}, 136},
        {{0xC209, 0xC20A, 0xC20B, 0xC20C, 0xC20D, 0xC20E}, 158},
        {{0xC20F, 0xC210}, 159},
        {{0xD026, 0xD028}, 186},
        {{0xD029, 0xD02D}, 188},
        {{0xD02F, 0xD030, 0xD031, 0xD032, 0xD037}, 134},
        {{0xD034, 0xD035}, 196},
        {{0xD03D, 0xD03E, 0xD03F}, 155},
    };
    // The buffer in the loops is reused on each pass, so the text needs an owner. A deque leaves
    // its existing elements in place when emplace_back grows it, so earlier c_str() pointers stay
    // valid; a vector would move its strings, and short texts stored inside the string object
    // would change address. It is static because the cases are read after this function has
    // returned.
    static std::deque<std::string> names;  // the cases keep pointers to them
    for (const auto& [products, dialogId] : shared) {
        for (int product : products) {
            char name[16];
            std::snprintf(name, sizeof name, "%04X", static_cast<unsigned>(product));
            // The remaining fields keep their defaults: layout 0, device selector -1, no items and
            // no slave units. Only a product whose page needs none of these belongs in the shared
            // list.
            cases.push_back({names.emplace_back(name).c_str(), product, {{dialogId}}});
        }
    }
    // Products without a row.
    for (int product : {0xD008, 0xD02C, 0xD047, 0xD055, 0xD068, 0xD06A, 0xC211, 0xCFFF, 0x1234}) {
        char name[24];
        std::snprintf(name, sizeof name, "%04X_noRow", static_cast<unsigned>(product));
        // The empty page list is what makes the test expect the error boxes. 0xD008 becomes the
        // case D008_noRow.
        cases.push_back({names.emplace_back(name).c_str(), product, {}});
    }
    return cases;
}

// Each case runs on its own fixture object with its own library double. The dialog member is
// inherited, so it would by itself be destroyed after walkVormel, which belongs to this class;
// that is why the destructor ends it by hand.
class DevicePagesWalk : public DevicePageTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    // The dialog calls the library up to its end, so it goes before the device.
    ~DevicePagesWalk() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }
    WalkVormel walkVormel;
};

TEST_P(DevicePagesWalk, TheDeviceGetsExactlyItsPagesEachBuiltFromItsResource) {
    const WalkCase& walk = GetParam();
    // The answers are set before the device is plugged, because the conditions of the page rows
    // are tested against them when the pages are added.
    walkVormel.deviceSelector = walk.deviceSelector;
    for (const ItemSelector& carried : walk.itemSelectors) walkVormel.carry(carried.itemClass, carried.item, carried.selector);
    walkVormel.slaveKinds = walk.slaveKinds;
    walkVormel.answered = !walk.silent;
    dialog = std::make_unique<CMainAXODlg>(toolkit, walkVormel, model, ProgramFiles{version::ownExecutable(), {}});
    ASSERT_TRUE(dialog->start());
    // Start-up must be over before the device appears, so that the pages examined below come from
    // the one addDialogsForDevice call.
    ASSERT_TRUE(awaitStartPages(*dialog));
    const int index = walkVormel.plug(walk.productId);
    const int result = manager().addDialogsForDevice(index, walk.layout);

    const std::vector<const CAXODialog*> pages = devicePagesOf(manager(), index);
    // This must be an ASSERT: the loop uses the same position in both lists, and one page too many
    // would read past the end of walk.pages.
    ASSERT_EQ(pages.size(), walk.pages.size());
    for (std::size_t at = 0; at < pages.size(); ++at) {
        // Adds the list position to failures inside this pass, which tells the eight pages of a
        // B200 apart.
        SCOPED_TRACE(at);
        EXPECT_EQ(pages[at]->getDialogId(), walk.pages[at].dialogId);
        EXPECT_EQ(pages[at]->getSelector(), walk.pages[at].selector);
        ASSERT_NE(pages[at]->window(), nullptr);
        // Compares the built page with its own resource: a control listed there with a positive id
        // but absent from the page fails, and its id is printed.
        for (const gui::ControlSpec& control : pages[at]->resource().controls) {
            if (control.id <= 0) continue;  // captions without an id
            EXPECT_TRUE(pages[at]->hasControl(control.id)) << control.id;
        }
    }
    const std::string status = shownText(mainWindow(), AXODialogMgr::kStatusLineId);
    // An empty list stands for several situations with one expected outcome, such as a product
    // without a row (D008) or a layout that leads to no page (D054 with layout 2).
    if (walk.pages.empty()) {  // the error boxes
        EXPECT_EQ(result, 1);
        EXPECT_NE(status.find("Could not add dialog for device"), std::string::npos) << status;
        char productId[8];  // the status line names the device's model
        // 0xD008 is formatted as six characters plus the terminator, which fits the eight bytes.
        std::snprintf(productId, sizeof productId, "0x%04X", static_cast<unsigned>(walk.productId));
        EXPECT_NE(status.find(" gets no such page)"), std::string::npos) << status;
        EXPECT_NE(status.find(productId), std::string::npos) << status;
    } else {
        EXPECT_EQ(result, 0);
        // Searches for a shorter text than the error branch does, so a message that goes on
        // differently after these words still fails the case.
        EXPECT_EQ(status.find("Could not add dialog"), std::string::npos) << status;
    }
}

// The lambda uses the case name as the suffix of the test name, so a single row such as D003_D1
// can be picked out with a test filter.
INSTANTIATE_TEST_SUITE_P(EveryRow, DevicePagesWalk, ::testing::ValuesIn(walkCases()),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace axo::testgui
