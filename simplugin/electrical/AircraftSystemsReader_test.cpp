/*
 * Drives AircraftSystemsReader with small XML texts, the bundled example file, cut copies of it
 * and random damage, and checks three things: the result codes, the logged lines and the network
 * left in the manager. Most tests write a text to a temporary folder, call load and then
 * readElectricalSystem, while readFile does both steps in one call and logs the outcome. The order
 * matters: a read without a loaded file returns kSystemsFileNothingLoaded and leaves the network
 * as it was. The manager starts with the built-in general network of 71 links, so that count shows
 * an untouched or rebuilt network. Many expected messages carry a line and column, which depend on
 * the exact text the helpers produce.
 */
#include "simplugin/electrical/AircraftSystemsReader.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/testsupport/ElecTestSupport.h"
#include "testing/ProgramRun.h"
#include "testing/TempAxoDir.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <sstream>

namespace axo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::string kExampleFile = std::string(AXO_SIMPLUGIN_EXAMPLES) + "/Cessna_172SP_AXOSystems.xml";

// Binary mode keeps line ends as they are on disk, so byte counts and columns taken from the text
// match what the reader sees. A file that cannot be opened gives an empty string, which is why
// callers check the size or the find result before they go on.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string systemsFile(const std::string& electrical) {
    return "<?xml version=\"1.0\"?>\n<AXOAircraftSystems>\n<ElectricalSystem>" + electrical +
           "</ElectricalSystem>\n</AXOAircraftSystems>\n";
}

class SystemsReaderTest : public ElecTest {
protected:
    // Building the first network logs which one was chosen. Clearing the lines afterwards lets a
    // test expect an empty log, or exactly the lines of its own reads.
    void SetUp() override {
        ElecTest::SetUp();
        create();
        loggedLines.clear();
    }
    // The name is the same on each call, so a later text takes the place of the earlier one. The
    // returned path is needed by tests whose log lines quote it.
    std::string write(const std::string& text) {
        folder.write("Plane_AXOSystems.xml", text);
        return folder.file("Plane_AXOSystems.xml").string();
    }
    // Loads the text and reads it into the manager: {load result, read result}.
    std::pair<int, int> read(const std::string& text) {
        AircraftSystemsReader reader;
        const int loaded = reader.load(write(text).c_str());
        // When load fails the read is not attempted and 99 fills its place, so a failed load
        // cannot pass for a read that returned kSystemsFileOk.
        return {loaded, loaded == kSystemsFileOk ? reader.readElectricalSystem(manager) : 99};
    }

    TempAxoDir folder;
};

TEST_F(SystemsReaderTest, TheExampleFileReadsIntoItsLinks) {
    AircraftSystemsReader reader;
    ASSERT_EQ(reader.load(kExampleFile.c_str()), kSystemsFileOk);
    ASSERT_EQ(reader.readElectricalSystem(manager), kSystemsFileOk);
    EXPECT_THAT(loggedLines, IsEmpty());
    struct Expected {
        int node;
        std::vector<int> sources;
    } expected[] = {
        {EITEM_SIM_PROG_POWER, {}},
        {EITEM_BATTERY_1, {EITEM_SIM_PROG_POWER}},
        {CB_EBUS1, {EITEM_BATTERY_1, EITEM_ALT_GEN_1}},
        {EITEM_MAIN_BUS_1, {CB_EBUS1}},
        {CB_FUEL_PUMP_L, {EITEM_MAIN_BUS_1}},
        {CB_LDG_LTS, {EITEM_MAIN_BUS_1}},
        {CB_AVIONICS_MASTER, {EITEM_MAIN_BUS_1}},
        {EITEM_AVIONICS_BUS_1, {CB_AVIONICS_MASTER}},
        {CB_COM_1, {EITEM_AVIONICS_BUS_1}},
        {CB_NAV1, {EITEM_AVIONICS_BUS_1}},
        {CB_XPNDR, {EITEM_AVIONICS_BUS_1}},
        {CB_ALT_1, {EITEM_SIM_PROG_POWER}},
        {EITEM_ALT_GEN_1, {CB_ALT_1}},
    };
    // ElementsAreArray compares order as well as content. CB_EBUS1 must list the battery before
    // the alternator, and the simulator power, which has an empty list, must have no source.
    for (const Expected& e : expected) EXPECT_THAT(sourcesOf(e.node), ElementsAreArray(e.sources)) << e.node;
    // The source lists above add up to 13 entries, so this total leaves no room for a further
    // link, such as one remaining from the 71 built-in ones.
    EXPECT_EQ(linkCount(), 13);
    // Children are linked before their parents, so the loads list in file order.
    EXPECT_THAT(loadsOf(EITEM_SIM_PROG_POWER), ElementsAre(EITEM_BATTERY_1, CB_ALT_1));
    EXPECT_THAT(loadsOf(EITEM_MAIN_BUS_1), ElementsAre(CB_FUEL_PUMP_L, CB_LDG_LTS, CB_AVIONICS_MASTER));
    EXPECT_EQ(switchOf(CB_XPNDR), 0);
    EXPECT_EQ(switchOf(CB_PFD_ESS), 1);  // the built-in network's switch-offs are gone
    // CB_COM_1 has two ways back to the simulator power, one through EITEM_BATTERY_1 and one
    // through CB_ALT_1 and EITEM_ALT_GEN_1. They join at CB_EBUS1, so the radio goes dark when
    // both are off and not before.
    manager.setSwitchOff(EITEM_BATTERY_1);
    EXPECT_EQ(powered(CB_COM_1), 1);  // the alternator still feeds the bus breaker
    manager.setSwitchOff(CB_ALT_1);
    EXPECT_EQ(powered(CB_COM_1), 0);
}

TEST_F(SystemsReaderTest, ElementRules) {
    // After the read, probe is the node whose switch is compared with probeSwitch, and links is
    // the number of links in the whole network. A refused read does not roll back. In the 'On'
    // case the first CB_EBUS2 is linked and switched off, then the second is refused, which leaves
    // 1 link and switch 0. The 'yes' case leaves no link, so a bad switch word also keeps its own
    // element from being linked.
    struct Case {
        const char* what;
        std::string electrical;
        int result;
        int probe;
        std::uint8_t probeSwitch;
        int links;
    } cases[] = {
        {"empty", "", kSystemsFileOk, CB_PFD_ESS, 1, 0},
        {"a comment directly inside", "<!--CB_EBUS1-->", kSystemsFileUnknownName, CB_EBUS1, 1, 0},
        {"a comment further down", "<CB_EBUS1><!-- note --></CB_EBUS1>", kSystemsFileUnknownName, CB_EBUS1, 1, 0},
        {"text inside", "<CB_EBUS1>CB_EBUS2</CB_EBUS1>", kSystemsFileUnknownName, CB_EBUS1, 1, 0},
        {"an unknown name", "<CB_EBUS1><CB_NOTHING/></CB_EBUS1>", kSystemsFileUnknownName, CB_EBUS1, 1, 0},
        {"names are case-sensitive", "<cb_ebus1/>", kSystemsFileUnknownName, CB_EBUS1, 1, 0},
        {"breaker 147 is accepted", "<CB_EBUS1><CB_CED_AED/></CB_EBUS1>", kSystemsFileOk, 147, 1, 1},
        {"breaker 148 is refused", "<CB_EBUS1><CB_FADEC_B/></CB_EBUS1>", kSystemsFileUnknownName, 148, 1, 0},
        {"off nested", "<CB_EBUS1><CB_EBUS2 initially=\"off\"/></CB_EBUS1>", kSystemsFileOk, CB_EBUS2, 0, 1},
        {"off at the top is ignored", "<CB_EBUS1 initially=\"off\"/>", kSystemsFileOk, CB_EBUS1, 1, 0},
        {"'On' is refused",
         "<CB_EBUS1><CB_EBUS2 initially=\"off\"/></CB_EBUS1><CB_EBUS3><CB_EBUS2 initially=\"On\"/></CB_EBUS3>",
         kSystemsFileBadSwitch, CB_EBUS2, 0, 1},
        {"'yes' is refused", "<CB_EBUS1><CB_EBUS2 initially=\"yes\"/></CB_EBUS1>", kSystemsFileBadSwitch, CB_EBUS2,
         1, 0},
        {"an empty word is refused", "<CB_EBUS1><CB_EBUS2 initially=\"\"/></CB_EBUS1>", kSystemsFileBadSwitch,
         CB_EBUS2, 1, 0},
        {"another word at the top is refused too", "<CB_EBUS1 initially=\"1\"/>", kSystemsFileBadSwitch, CB_EBUS1,
         1, 0},
        {"the last 'on' wins",
         "<CB_EBUS1><CB_EBUS2 initially=\"off\"/></CB_EBUS1><CB_EBUS3><CB_EBUS2 initially=\"on\"/></CB_EBUS3>",
         kSystemsFileOk, CB_EBUS2, 1, 2},
        {"links before an unknown name stay",
         "<CB_EBUS1><CB_EBUS2 initially=\"off\"/></CB_EBUS1><CB_BOGUS/>", kSystemsFileUnknownName, CB_EBUS2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the 71 built-in links and their switches. A links value of 0
        // therefore also proves that the read emptied the network before it refused the element,
        // and no case inherits a switch from the one before.
        manager.buildNetwork();
        EXPECT_EQ(read(systemsFile(c.electrical)), std::make_pair(int(kSystemsFileOk), c.result));
        EXPECT_EQ(switchOf(c.probe), c.probeSwitch);
        EXPECT_EQ(linkCount(), c.links);
    }
}

TEST_F(SystemsReaderTest, ReadFileLogsTheOutcomeAndWhatDroppedTheFile) {
    struct Case {
        const char* what;
        std::string electrical;
        int result;
        std::vector<std::string> lines;  // after the path, the systems file's own line is last
    } cases[] = {
        {"an unknown name", "<CB_EBUS1><CB_NOTHING/></CB_EBUS1>", kSystemsFileUnknownName,
         {"Dropped the electrical system: the unknown element \"CB_NOTHING\" inside CB_EBUS1 at line 3, column 29.",
          "not used (error -8): the built-in network is used."}},
        {"a comment", "<!--CB_EBUS1-->", kSystemsFileUnknownName,
         {"Dropped the electrical system: a comment \"CB_EBUS1\" inside ElectricalSystem at line 3, column 19.",
          "not used (error -8): the built-in network is used."}},
        {"a switch word other than on or off", "<CB_EBUS1>\n  <CB_EBUS2 initially=\"yes\"/></CB_EBUS1>",
         kSystemsFileBadSwitch,
         {"Dropped the electrical system: CB_EBUS2 has initially=\"yes\" at line 4, column 3; only \"on\" or "
          "\"off\" is allowed.",
          "not used (error -9): the built-in network is used."}},
        {"an empty electrical system", "", kSystemsFileOk, {"loaded with 0 nodes."}},
        {"two nodes, one named twice", "<CB_EBUS1><CB_EBUS2/></CB_EBUS1><CB_EBUS3><CB_EBUS2/></CB_EBUS3>",
         kSystemsFileOk, {"loaded with 3 nodes."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loggedLines.clear();
        const std::string path = write(systemsFile(c.electrical));
        AircraftSystemsReader reader;
        EXPECT_EQ(reader.readFile(path.c_str(), manager), c.result);
        // A wrong number of lines has to stop the test here, because the loop and back() below
        // index loggedLines by the expected size.
        ASSERT_EQ(loggedLines.size(), c.lines.size());
        // Writing the bound as i + 1 < size leaves out the last line, which needs the path in
        // front of it, and avoids the unsigned wrap that size - 1 would give on an empty list.
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i) EXPECT_EQ(loggedLines[i], c.lines[i]);
        EXPECT_EQ(loggedLines.back(), "Systems file \"" + path + "\" " + c.lines.back());
    }
    loggedLines.clear();
    AircraftSystemsReader reader;
    EXPECT_EQ(reader.readFile(kExampleFile.c_str(), manager), kSystemsFileOk);
    EXPECT_THAT(loggedLines, ElementsAre("Systems file \"" + kExampleFile + "\" loaded with 13 nodes."));
    // No file is no fault of one: one line, which says what is flown instead.
    loggedLines.clear();
    // The suffix makes a path beside a file that was just written, so the folder exists and the
    // file itself does not.
    const std::string missing = write(systemsFile("")) + ".gone";
    EXPECT_EQ(reader.readFile(missing.c_str(), manager), kSystemsFileNotLoaded);
    EXPECT_THAT(loggedLines, ElementsAre("no systems file beside the aircraft: the built-in network is used (\"" +
                                         missing + "\" is not there)."));
}

// Entry k of breakerNameEntries is the name of node k. Levels 0 to 19 therefore nest nodes 1 to
// 20, each feeding the next, which makes 19 links.
TEST_F(SystemsReaderTest, TwentyLevelsNestRightThrough) {
    std::string open, close;
    for (int level = 0; level < 20; ++level) {
        const std::string name = breakerNameEntries()[level + 1].name;
        open += "<" + name + ">";
        // Closing tags go in front of those collected so far, so the innermost element is closed
        // first.
        close = "</" + name + ">" + close;
    }
    EXPECT_EQ(read(systemsFile(open + close)), std::make_pair(0, 0));
    for (int level = 1; level < 20; ++level) EXPECT_THAT(sourcesOf(level + 1), ElementsAre(level));
    EXPECT_EQ(linkCount(), 19);
    // Node 20 has a single chain of feeders, so switching off node 1 at its head must reach it
    // through all 19 links.
    manager.setSwitchOff(1);
    EXPECT_EQ(powered(20), 0);
}

// The message names the node to be fed first and the refused feeder second. With three nodes
// apart, CB_EBUS1 feeds CB_EBUS2 and CB_EBUS2 feeds CB_EBUS3. The later link from CB_EBUS3 to
// CB_EBUS1 would close the ring, so the line reads "CB_EBUS1 cannot be fed by CB_EBUS3".
TEST_F(SystemsReaderTest, LoopsAreRefusedNamingBothNodes) {
    struct Case {
        const char* what;
        std::string electrical;
        std::string line;
    } cases[] = {
        {"a self-link", "<CB_EBUS1><CB_EBUS1/></CB_EBUS1>", "CB_EBUS1 cannot be fed by CB_EBUS1"},
        {"two nodes, nested", "<CB_EBUS1><CB_EBUS2><CB_EBUS1/></CB_EBUS2></CB_EBUS1>",
         "CB_EBUS1 cannot be fed by CB_EBUS2"},
        {"two nodes, apart", "<CB_EBUS1><CB_EBUS2/></CB_EBUS1><CB_EBUS2><CB_EBUS1/></CB_EBUS2>",
         "CB_EBUS1 cannot be fed by CB_EBUS2"},
        {"three nodes, apart",
         "<CB_EBUS1><CB_EBUS2/></CB_EBUS1><CB_EBUS2><CB_EBUS3/></CB_EBUS2>"
         "<EITEM_MAIN_BUS_1/><CB_EBUS3><CB_EBUS1/></CB_EBUS3>",
         "CB_EBUS1 cannot be fed by CB_EBUS3"},
        {"three nodes, nested", "<EITEM_BATTERY_1><CB_EBUS1><EITEM_MAIN_BUS_1><EITEM_BATTERY_1/>"
                                "</EITEM_MAIN_BUS_1></CB_EBUS1></EITEM_BATTERY_1>",
         "EITEM_BATTERY_1 cannot be fed by EITEM_MAIN_BUS_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loggedLines.clear();
        EXPECT_EQ(read(systemsFile(c.electrical)), std::make_pair(int(kSystemsFileOk), int(kSystemsFileLoop)));
        ASSERT_EQ(loggedLines.size(), 1u);
        EXPECT_TRUE(loggedLines[0].starts_with("Refused the electrical link: " + c.line + ", which it feeds already ("))
            << loggedLines[0];
        // Each text stays on one line, so the line number is fixed at 3. The column differs from
        // case to case and is left open.
        EXPECT_TRUE(loggedLines[0].find(" at line 3, column ") != std::string::npos) << loggedLines[0];
        // The caller then rebuilds the built-in network, which walks and ends.
        EXPECT_EQ(manager.buildNetwork(), kElecOk);
        // A refused loop leaves the manager with a partly read network. The full 71 links show
        // that buildNetwork replaces it completely rather than adding to it.
        EXPECT_EQ(linkCount(), 71);
    }
}

TEST_F(SystemsReaderTest, ElementCountIsBounded) {
    struct Case {
        int elements;
        int result;
    } cases[] = {
        {AircraftSystemsReader::kMaxElements, kSystemsFileOk},
        {AircraftSystemsReader::kMaxElements + 1, kSystemsFileTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        loggedLines.clear();
        std::string electrical = "<EITEM_MAIN_BUS_1>";
        // The surrounding bus counts as an element too, so the loop starts at 1 and adds
        // c.elements - 1 breakers. At the bound of 1024 that makes 1023 children.
        for (int element = 1; element < c.elements; ++element) electrical += "<CB_EBUS1/>";
        EXPECT_EQ(read(systemsFile(electrical + "</EITEM_MAIN_BUS_1>")),
                  std::make_pair(int(kSystemsFileOk), c.result));
        if (c.result == kSystemsFileOk) {
            EXPECT_EQ(sourcesOf(CB_EBUS1).size(), std::size_t(c.elements - 1));  // every appearance links
            EXPECT_THAT(loggedLines, IsEmpty());
        } else {
            // The element past the bound: "<ElectricalSystem><EITEM_MAIN_BUS_1>" then 11 bytes each.
            const int column = 37 + 11 * (AircraftSystemsReader::kMaxElements - 1);
            // The bus is element 1, so the refused element 1025 is the 1024th breaker. Two opening
            // tags of 18 characters put the first breaker at column 37, and the refused one at 37
            // + 11 * 1023 = 11290.
            EXPECT_THAT(loggedLines, ElementsAre("Too many elements in the ElectricalSystem element (more than 1024): "
                                                 "CB_EBUS1 at line 3, column " + std::to_string(column) + "."));
        }
    }
}

// Parallel paths multiply the downstream walk: a ladder of rungs, each pair
// of buses fed by both of the rung above, doubles it with every rung.
TEST_F(SystemsReaderTest, WalkLengthIsBounded) {
    // Rung r consists of nodes 2r - 1 and 2r, and each of them encloses both nodes of rung r + 1.
    // For rung 1, nodes 1 and 2 each feed nodes 3 and 4. A step adds six elements, so 60 rungs
    // make 59 * 6 = 354, well below the element bound, and a refusal can come from the walk length
    // alone.
    auto ladder = [](int rungs) {
        std::string text;
        for (int rung = 1; rung < rungs; ++rung) {
            for (int above : {2 * rung - 1, 2 * rung}) {
                text += "<" + std::string(breakerNameEntries()[above].name) + ">";
                for (int below : {2 * rung + 1, 2 * rung + 2})
                    text += "<" + std::string(breakerNameEntries()[below].name) + "/>";
                text += "</" + std::string(breakerNameEntries()[above].name) + ">";
            }
        }
        return text;
    };
    struct Case {
        int rungs;
        int result;
    } cases[] = {
        {10, kSystemsFileOk},        // at most 2^10 visits
        {20, kSystemsFileTooLarge},  // 2^20
        {60, kSystemsFileTooLarge},  // 2^60: would not end in practice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rungs);
        loggedLines.clear();
        EXPECT_EQ(read(systemsFile(ladder(c.rungs))), std::make_pair(int(kSystemsFileOk), c.result));
        if (c.result == kSystemsFileOk) {
            // The last node keeps both feeders from the rung above. With 10 rungs, node 20 is fed
            // by nodes 17 and 18.
            EXPECT_THAT(sourcesOf(2 * c.rungs), ElementsAre(2 * c.rungs - 3, 2 * c.rungs - 2));
        } else {
            EXPECT_THAT(loggedLines, ElementsAre("Refused the electrical system: the walk below CB_EBUS1 visits "
                                                 "more than 100000 nodes (first named at line 3, column 19)."));
        }
    }
}

TEST_F(SystemsReaderTest, FilesThatDoNotLoad) {
    // The tags are left unclosed on purpose. The depth limit has to be reported before the parser
    // reaches a mismatched or absent end tag, and without deep recursion on 100000 levels.
    std::string deepElements;
    for (int level = 0; level < 100000; ++level) deepElements += "<CB_EBUS1>";
    const std::string deep = systemsFile(deepElements);
    // The quote sits inside a tag of its own and has no partner. The expected error shows that the
    // levels after it are still counted and that the limit is met at the same depth.
    std::string behindAStrayQuote = "<AXOAircraftSystems><ElectricalSystem><'>";
    for (int level = 0; level < 200000; ++level) behindAStrayQuote += "<a>";
    // The depth cases give the column of the 511th repeated tag: 19 + 10 * 510 = 5119 for
    // CB_EBUS1, and 42 + 3 * 510 = 1572 for the short tags, whose first one follows 41 characters.
    // The two enclosing elements bring the open levels at that point to 512. The truncated case
    // keeps 60 bytes: the first two lines take 43, and the other 17 are the ElectricalSystem tag
    // without its closing bracket, so the file ends at column 18.
    struct Case {
        const char* what;
        std::string text;
        int result;
        std::string error;  // what the log line quotes
    } cases[] = {
        {"not XML", "just some words\n", kSystemsFileNotLoaded, "the file holds no XML markup at line 1, column 1"},
        {"empty", "", kSystemsFileNotLoaded, "the file is empty at line 1, column 1"},
        {"truncated", systemsFile("<CB_EBUS1><CB_EBUS2/></CB_EBUS1>").substr(0, 60), kSystemsFileNotLoaded,
         "the file ends at line 3, column 18, inside the start tag \"ElectricalSystem\" begun at line 3, column 1"},
        {"a mismatched end tag", systemsFile("<CB_EBUS1>\n</CB_EBUS2>"), kSystemsFileNotLoaded,
         "Error reading end tag at line 4, column 1"},
        {"nested too deeply", deep, kSystemsFileNotLoaded,
         "elements nested too deeply at line 3, column " + std::to_string(19 + 10 * 510)},
        {"nested behind a stray quote", behindAStrayQuote, kSystemsFileNotLoaded,
         "elements nested too deeply at line 1, column " + std::to_string(42 + 3 * 510)},
        {"another root", "<Systems><ElectricalSystem/></Systems>", kSystemsFileNoRoot,
         "Could not get the AXOAircraftSystems element: the root element is \"Systems\" at line 1, column 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loggedLines.clear();
        AircraftSystemsReader reader;
        const std::string path = write(c.text);
        EXPECT_EQ(reader.load(path.c_str()), c.result);
        EXPECT_EQ(reader.readElectricalSystem(manager), kSystemsFileNothingLoaded);
        // Two calls were made but one line is expected: load explains the failure, and the read
        // that finds nothing loaded adds no line of its own.
        ASSERT_EQ(loggedLines.size(), 1u);
        // A wrong root is well-formed XML, so its message stands alone, without the path and
        // quotes that wrap the parse errors.
        if (c.result == kSystemsFileNoRoot) {
            EXPECT_EQ(loggedLines[0], c.error);
        } else {
            EXPECT_EQ(loggedLines[0], "Could not load '" + path + "': '" + c.error + "'.");
        }
        EXPECT_EQ(linkCount(), 71);  // untouched
    }
    // A path with no file and a path that is a folder must both end in the same result.
    for (const std::string& path : {folder.file("missing.xml").string(), folder.path().string()}) {
        AircraftSystemsReader reader;
        EXPECT_EQ(reader.load(path.c_str()), kSystemsFileNotLoaded) << path;
    }
}

// The example cut at every length: each refusal says where and why, and a
// cut file is never taken for one nested too deeply.
TEST_F(SystemsReaderTest, ACutFileSaysWhereItEndsAndWhatItLeavesOpen) {
    const std::string example = fileText(kExampleFile);
    // The longest cut in the table below is 800 bytes, so the example has to be longer for that to
    // be a cut at all.
    ASSERT_GT(example.size(), 800u);
    // The bound stops at two bytes short of the whole. A cut of one byte could still be a complete
    // document, if that byte is a final line end.
    for (std::size_t length = 0; length + 1 < example.size(); ++length) {
        loggedLines.clear();
        AircraftSystemsReader reader;
        const int result = reader.load(write(example.substr(0, length)).c_str());
        ASSERT_TRUE(result == kSystemsFileNotLoaded || result == kSystemsFileNoRoot) << length;
        ASSERT_EQ(loggedLines.size(), 1u) << length;
        // Lines and columns count from 1, so the pattern rejects a number that begins with 0. This
        // holds for length 0 too.
        EXPECT_THAT(loggedLines[0], ::testing::ContainsRegex(" at line [1-9][0-9]*, column [1-9][0-9]*")) << length;
        EXPECT_THAT(loggedLines[0], ::testing::Not(::testing::HasSubstr("nested too deeply"))) << length;
    }
    // The lengths are byte offsets into the example file, and the messages name the innermost
    // element open at that point. An edit to the example within its first 800 bytes means working
    // these rows out again.
    struct Case {
        std::size_t length;
        std::string error;
    } cases[] = {
        {398, "quoted value not terminated at line 11, column 29"},  // inside initially="on"
        {500, "the file ends at line 15, column 13, inside the element \"EITEM_MAIN_BUS_1\" begun at line 12, column 11"},
        {693, "the file ends at line 20, column 37, inside the element \"EITEM_AVIONICS_BUS_1\" begun at line 16, "
              "column 15"},
        {800, "the file ends at line 24, column 22, inside the element \"EITEM_BATTERY_1\" begun at line 10, column 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        loggedLines.clear();
        AircraftSystemsReader reader;
        const std::string path = write(example.substr(0, c.length));
        EXPECT_EQ(reader.load(path.c_str()), kSystemsFileNotLoaded);
        EXPECT_THAT(loggedLines, ElementsAre("Could not load '" + path + "': '" + c.error + "'."));
    }
}

// The README's command that puts the example beside the aircraft, run as
// the user runs it from the source tree: the file it copies loads.
TEST_F(SystemsReaderTest, TheReadmesCopyCommandGivesAFileThatLoads) {
    const std::string readme = fileText(std::string(AXO_SOURCE_DIR) + "/README.md");
    const std::size_t at = readme.find("mkdir -p ~/Aircraft && cp ");
    ASSERT_NE(at, std::string::npos);
    const std::string command = readme.substr(at, readme.find('\n', at) - at);
    const std::string home = (folder.path() / "home").string();
    // The shell first changes to the source tree, because the command names its source file
    // relative to it. HOME is set to a folder inside the temporary one before the command runs, so
    // each ~ expands there and the real home directory is not touched.
    const ProgramRun run = runProgram({"/bin/sh", "-c", "cd '" AXO_SOURCE_DIR "' && HOME='" + home + "' && " + command});
    ASSERT_EQ(run.status, 0) << command;
    AircraftSystemsReader reader;
    const std::string copied = home + "/Aircraft/Cessna_172SP_AXOSystems.xml";
    EXPECT_EQ(reader.readFile(copied.c_str(), manager), kSystemsFileOk);
    // The documents name the folder the command copies from.
    const std::string source = command.substr(command.find("cp ") + 3, command.find(".xml") + 4 - command.find("cp ") - 3);
    const std::string folderName = source.substr(0, source.rfind('/') + 1);
    EXPECT_NE(fileText(std::string(AXO_SOURCE_DIR) + "/simplugin/README.md").find(source), std::string::npos) << source;
    // The layout table writes the folder relative to simplugin, so that prefix is cut off before
    // the search, while the trailing slash stays.
    EXPECT_NE(readme.find(folderName.substr(std::string("simplugin/").size()) + " holds"), std::string::npos)
        << "the layout table names " << folderName;
}

TEST_F(SystemsReaderTest, NoElectricalSystemLeavesTheNetwork) {
    AircraftSystemsReader reader;
    // Reading before any load returns a code without logging. The check on loggedLines further
    // down expects a single line and so covers this call as well.
    EXPECT_EQ(reader.readElectricalSystem(manager), kSystemsFileNothingLoaded);
    ASSERT_EQ(reader.load(write("<AXOAircraftSystems><Other/></AXOAircraftSystems>").c_str()), kSystemsFileOk);
    EXPECT_EQ(reader.readElectricalSystem(manager), kSystemsFileNoElectricalSystem);
    EXPECT_THAT(loggedLines,
                ElementsAre("Could not get the ElectricalSystem element inside AXOAircraftSystems at line 1, column 1."));
    EXPECT_EQ(linkCount(), 71);
    // The general network switches CB_PFD_ESS off, so 0 here shows that the built-in switch
    // settings survived along with the links.
    EXPECT_EQ(switchOf(CB_PFD_ESS), 0);
}

TEST_F(SystemsReaderTest, CarriageReturnsReadAsLineEnds) {
    // Mixes the pair \r\n with a lone \r between elements. Either one must pass as white space,
    // since other text inside an element is refused as an unknown name.
    std::string text = systemsFile("\r\n<CB_EBUS1>\r\n<CB_EBUS2 initially=\"off\"/>\r</CB_EBUS1>\r\n");
    EXPECT_EQ(read(text), std::make_pair(0, 0));
    EXPECT_THAT(sourcesOf(CB_EBUS2), ElementsAre(CB_EBUS1));
}

// Random damage to the example file and random bytes: each load and read
// ends with a result, and the network it leaves still answers and walks.
TEST_F(SystemsReaderTest, DamagedFilesNeverBreakTheReaderOrTheNetwork) {
    const std::string example = fileText(kExampleFile);
    ASSERT_FALSE(example.empty());
    // The fixed seed gives the same number sequence on each run, so a failing round can be run
    // again by its number.
    std::mt19937 random(20261216);
    const char inserts[] = "<>/=\"' !-?CB_EITEM";
    for (int round = 0; round < 400; ++round) {
        std::string text = example;
        // One round in eight, 50 of the 400, uses up to 299 random bytes. The others make one to
        // six edits to the example, which keeps most of its structure and so reaches deeper into
        // the reader.
        if (round % 8 == 7) {
            text.assign(random() % 300, '\0');
            for (char& c : text) c = static_cast<char>(random());
        } else {
            // An erase or a resize to 0 can empty the text, and the modulo by text.size() would
            // then divide by zero. The loop ends early in that case.
            for (int edits = 1 + random() % 6; edits > 0 && !text.empty(); --edits) {
                const std::size_t at = random() % text.size();
                switch (random() % 5) {
                case 0: text[at] = static_cast<char>(random()); break;
                case 1: text.erase(at, random() % 40); break;
                case 2: text.insert(at, text.substr(random() % text.size(), random() % 80)); break;
                // The array's size includes its terminating zero, which the - 1 keeps out of the
                // choice.
                case 3: text.insert(at, 1, inserts[random() % (sizeof inserts - 1)]); break;
                default: text.resize(at); break;
                }
            }
        }
        SCOPED_TRACE(round);
        const auto [loaded, readResult] = read(text);
        EXPECT_GE(loaded, kSystemsFileNoRoot);
        EXPECT_LE(loaded, kSystemsFileOk);
        std::uint8_t state = 0;
        for (int node = 0; node < kUniversalNodeCount; ++node) manager.powerChanged(node, state);
        // The manager keeps the walk's position between calls, so repeating the same call steps
        // through the loads until kElecWalkOver. The counter turns a walk that does not end into a
        // failure instead of a hang.
        int walked = 0;
        while (manager.nextLoad(EITEM_SIM_PROG_POWER) != kElecWalkOver) ASSERT_LT(++walked, 100000);
        (void)readResult;
    }
}

}  // namespace
}  // namespace axo::testing
