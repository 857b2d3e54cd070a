/*
 * Tests how ConfigurationFile reads, changes and saves its XML settings, with a temporary folder
 * standing in for the AXO folder. Most tests write a file there, load it into a configuration,
 * call getters or setters, save, and then load a second configuration to see what reached the
 * disk. Later groups cover files that cannot be read, refused texts, the copies kept aside with
 * their notices, very long folder paths and the import of the older text file. Debug lines and
 * kept-aside notices gather in state shared by the whole process, so tests drain or capture them
 * just before the step they check.
 */
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/config/KeptAsideFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hidcore/base/AXODebug.h"
#include "testing/CapturedDebugLog.h"
#include "testing/TempAxoDir.h"

namespace axo {
namespace {

using testing::TempAxoDir;

// Both names are relative to the folder of the running test; the older file matters only to the
// import tests at the end.
constexpr const char* kXml = "AXOConfiguration.xml";
constexpr const char* kOlder = "AXOConfigurationInfo.txt";

// A text of `levels` elements, each opened inside the one before.
std::string openedElements(int levels) {
    // Nothing is closed again, so the text is both very deep and incomplete: 200000 levels make
    // 600000 bytes of opening tags.
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a>";
    return text;
}

// The children are placed straight under the root with nothing added between them, so callers end
// each one with a newline themselves.
std::string fileWith(const std::string& children) {
    return "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n" + children + "</AXOConfigData>\n";
}

// GoogleTest builds a new fixture for each test, so no test sees the files or configurations of
// another. A test may hold several configurations at once, which is how it compares what one
// program saved with what the next one loads.
class ConfigurationFileTest : public ::testing::Test {
protected:
    // A configuration loaded from what the folder holds now.
    ConfigurationFile& loaded(const ConfigurationTables& tables = kLibraryConfiguration) {
        // The configurations are held by pointer so that a reference returned earlier stays valid
        // when the vector grows; several tests keep using the first one after loading a second.
        configs.push_back(std::make_unique<ConfigurationFile>(tables));
        // load() gives 0 even when the file is missing, damaged or of another root. Tests tell
        // these apart with isLoaded() and isLoadedFromFile(), not by this result.
        EXPECT_EQ(configs.back()->load(), 0);
        return *configs.back();
    }
    // Declared before the configurations, so it is destroyed after them and the folder outlives
    // everything loaded from it.
    TempAxoDir axo;
    std::vector<std::unique_ptr<ConfigurationFile>> configs;
};

TEST_F(ConfigurationFileTest, WithoutAFileTheTemplateIsUsedAndNothingIsWritten) {
    ConfigurationFile& config = loaded();
    EXPECT_TRUE(config.isLoaded());
    EXPECT_FALSE(config.isLoadedFromFile());
    // The starting value is one the template cannot yield here, so a getter that returned true
    // without writing its output would be noticed.
    int value = -1;
    EXPECT_TRUE(config.getIntById(1100, 1, value));
    EXPECT_EQ(value, 5);  // AXO_STD_TQ_TTPPMM in the library's numbering
    EXPECT_FALSE(axo.exists(kXml));
}

TEST_F(ConfigurationFileTest, TemplateSettingsById) {
    // The occurrence picks between attributes that share one id: 5000 has a minimum (1) and a
    // maximum (2), and asking for a third gives false.
    struct Case { int id; int occurrence; bool present; double value; } cases[] = {
        {1050, 1, true, 40},   {1001, 1, true, 2},  {1003, 1, true, 10}, {1006, 1, true, 19},
        {2000, 1, true, 1},    {3000, 1, true, 0},  {4000, 1, true, 2},  {4010, 1, true, 4},
        {4020, 1, true, 4},    {4500, 1, true, 1},  {4506, 1, true, 1},  {5000, 1, true, 0},
        {5000, 2, true, 35000}, {5000, 3, false, 0}, {7000, 1, true, 1}, {8000, 1, true, 1},
        {10000, 1, true, 0},   {10002, 1, true, 0}, {11000, 1, true, 1},
        {9002, 1, false, 0},   // RemoteConnections is only a comment in the template
        {12000, 1, false, 0},  // a setting of the plug-in only
        {1234, 1, false, 0},   // no such id
    };
    ConfigurationFile& config = loaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << "/" << c.occurrence);
        // A getter that fails must leave its output alone, since callers pass their default in it;
        // -7 appears nowhere in the table, so any write on a failing row shows up.
        int value = -7;
        EXPECT_EQ(config.getIntById(c.id, c.occurrence, value), c.present);
        EXPECT_EQ(value, c.present ? static_cast<int>(c.value) : -7);
    }
    // These settings may hold fractions and are read through the double getter. 4002 again has two
    // attributes, 50 for the first occurrence and 53 for the second.
    struct Number { int id; int occurrence; double value; } numbers[] = {
        {4001, 1, 10.34}, {4002, 1, 50}, {4002, 2, 53}, {4003, 1, 3},
        {4013, 1, 997.3}, {4023, 1, 5.2}, {4300, 1, 25}, {4302, 1, 25}, {6000, 1, 87.3},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.id);
        double value = 0;
        EXPECT_TRUE(config.getDoubleById(n.id, n.occurrence, value));
        EXPECT_DOUBLE_EQ(value, n.value);
    }
    std::string text;
    EXPECT_TRUE(config.getStringById(10001, 1, text));
    EXPECT_EQ(text, "None");
    // The id is known, but the template has the element only inside a comment, so there is no
    // attribute to give back, just as for 9002 above.
    EXPECT_FALSE(config.getStringById(9000, 1, text));
}

TEST_F(ConfigurationFileTest, DeviceEntriesByElementAndAttributeName) {
    ConfigurationFile& config = loaded();
    int maximum = 0;
    EXPECT_TRUE(config.getInt("HidDevices", "Maximum", maximum));
    EXPECT_EQ(maximum, 42);
    std::string bound;
    EXPECT_TRUE(config.getString("PICDevices", "Range2LastPID", bound));
    EXPECT_EQ(bound, "0xC208");
    // An absent attribute, an absent element and an empty name all end the same way: the getter
    // gives false, with no error of another kind.
    EXPECT_FALSE(config.getString("PICDevices", "Range3LastPID", bound));
    EXPECT_FALSE(config.getString("NoSuchElement", "Maximum", bound));
    EXPECT_FALSE(config.getString("", "Maximum", bound));
    EXPECT_FALSE(config.getString("HidDevices", "", bound));

    // what the I/O manager does when it widens a range: write and save
    EXPECT_TRUE(config.setString("PICDevices", "Range2LastPID", "0xC210"));
    EXPECT_TRUE(config.save());
    std::string saved;
    // A fresh configuration is loaded here, so the text has been through the file and is not just
    // remembered by the first object.
    EXPECT_TRUE(loaded().getString("PICDevices", "Range2LastPID", saved));
    EXPECT_EQ(saved, "0xC210");
}

TEST_F(ConfigurationFileTest, PluginTablesHaveTheirOwnNumberingAndTemplate) {
    ConfigurationFile& plugin = loaded(kPluginConfiguration);
    // The same template name stands for 5 in the library's numbering and 7 in the plug-in's, so a
    // setting's number means something only together with the tables that produced it.
    int value = -1;
    EXPECT_TRUE(plugin.getIntById(1100, 1, value));
    EXPECT_EQ(value, 7);  // AXO_STD_TQ_TTPPMM in the plug-in's numbering
    EXPECT_TRUE(plugin.getIntById(12000, 1, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(plugin.getIntById(12001, 1, value));
    std::string selector;
    // The element belongs to the plug-in's additions to the template, so a configuration with the
    // library's tables must not find it.
    EXPECT_FALSE(loaded().getString("PilotCRS", "Selector", selector));
}

// The plug-in's menus assign manual override (82) to a lever; its table names
// it so the choice is saved, while the library's file stays as it was.
TEST_F(ConfigurationFileTest, OnlyThePluginNamesTheManualOverrideLever) {
    ConfigurationFile& plugin = loaded(kPluginConfiguration);
    ASSERT_TRUE(plugin.setIntById(1006, 1, 82));
    EXPECT_FALSE(plugin.lastWriteFailed());
    ASSERT_TRUE(plugin.save());
    std::string text;
    // Reading by element and attribute gives the raw text, which shows that the name and not the
    // number 82 was written to the file.
    ASSERT_TRUE(loaded(kPluginConfiguration).getString("ThrottleQuadrant", "Position6", text));
    EXPECT_EQ(text, "AXO_CUSTOM_POS_MANUAL_OVERRIDE");
    int value = -1;
    EXPECT_TRUE(loaded(kPluginConfiguration).getIntById(1006, 1, value));
    EXPECT_EQ(value, 82);
    // The library reads the very file the plug-in saved. The text is there, but its table has no
    // entry for it, so the read fails; in the other direction the write fails because 82 has no
    // name to save.
    EXPECT_FALSE(loaded().getIntById(1006, 1, value));  // a lever function the library does not name
    EXPECT_FALSE(loaded().setIntById(1006, 1, 82));
}

TEST_F(ConfigurationFileTest, BothNumberingsReadEachOthersFiles) {
    // Each row goes from number to name to number: the plug-in saves 17 as AXO_STD_TQ_CUSTOM, and
    // the library reads that name back as 14. Comparing the bare numbers of the two programs would
    // pick a different layout.
    struct Case { int pluginValue; bool libraryReads; int libraryValue; } cases[] = {
        {17, true, 14},  // AXO_STD_TQ_CUSTOM
        {11, false, 0},  // AXO_STD_TQ_PTM_TURBO_SINGLE: a layout of the plug-in only
        {29, true, 26},  // AXO_STD_NON_GPTQ
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pluginValue);
        // From the second row on, this loads the file saved by the row before, so every row has to
        // overwrite the earlier layout.
        ConfigurationFile& plugin = loaded(kPluginConfiguration);
        ASSERT_TRUE(plugin.setIntById(1100, 1, c.pluginValue));
        ASSERT_TRUE(plugin.save());
        int value = -1;
        EXPECT_EQ(loaded().getIntById(1100, 1, value), c.libraryReads);
        // For a layout the library does not name, the output keeps its -1 and there is no number
        // to compare.
        if (c.libraryReads) {
            EXPECT_EQ(value, c.libraryValue);
        }
    }
}

TEST_F(ConfigurationFileTest, ValueNamesAreCaseSensitive) {
    axo.write(kXml, fileWith("<ThrottleQuadrant StandardThrottleQuadrant=\"axo_std_tq_ttppmm\" />\n"
                             "<ControlChecks Ailerons=\"True\" Elevators=\"false\" />\n"));
    ConfigurationFile& config = loaded();
    ASSERT_TRUE(config.isLoadedFromFile());
    // One variable serves both failing reads, so the check for -1 afterwards covers the two of
    // them. Only "false", spelled exactly as in the table, is accepted and gives 0.
    int value = -1;
    EXPECT_FALSE(config.getIntById(1100, 1, value));
    EXPECT_FALSE(config.getIntById(4500, 1, value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(config.getIntById(4501, 1, value));
    EXPECT_EQ(value, 0);
}

TEST_F(ConfigurationFileTest, NumbersAreReadAsTheirLeadingNumber) {
    // Leading blanks and a sign are accepted and text after the number is ignored. The integer
    // getter stops at the decimal point, so "1.5x" gives 1 where the double getter gives 1.5.
    // 99999999999 does not fit an int and is refused there instead of being cut down, while the
    // double getter takes it.
    struct Case { const char* text; bool intRead; int intValue; bool doubleRead; double doubleValue; } cases[] = {
        {"42", true, 42, true, 42},
        {" 7", true, 7, true, 7},
        {"+3", true, 3, true, 3},
        {"-4", true, -4, true, -4},
        {"12abc", true, 12, true, 12},
        {"1.5x", true, 1, true, 1.5},
        {"abc", false, 0, false, 0},  // not a number: false, output unchanged
        {"", false, 0, false, 0},
        {"+-1", false, 0, false, 0},
        {"99999999999", false, 0, true, 99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting 3000 is this same attribute, so the two getters below, one by id and one by
        // name, read one text.
        axo.write(kXml, fileWith(std::string("<AudioPanel Status=\"") + c.text + "\" />\n"));
        ConfigurationFile& config = loaded();
        int intValue = -99;
        double doubleValue = -99;
        EXPECT_EQ(config.getIntById(3000, 1, intValue), c.intRead);
        EXPECT_EQ(intValue, c.intRead ? c.intValue : -99);
        EXPECT_EQ(config.getDouble("AudioPanel", "Status", doubleValue), c.doubleRead);
        EXPECT_DOUBLE_EQ(doubleValue, c.doubleRead ? c.doubleValue : -99);
    }
}

TEST_F(ConfigurationFileTest, SettersWriteNumbersNamesAndText) {
    // The last column is the exact text stored. Settings with value names store the name, so 14
    // becomes AXO_STD_TQ_CUSTOM. Doubles are written with six significant digits: 87.3 stays
    // short, but 1234567 becomes 1.23457e+06 and reads back as 1234570.
    struct Case { const char* kind; int id; int occurrence; double value; const char* written; } cases[] = {
        {"int", 3000, 1, 12345, "12345"},
        {"int", 9002, 1, -1, "-1"},
        {"name", 4500, 1, 0, "false"},
        {"name", 1100, 1, 14, "AXO_STD_TQ_CUSTOM"},
        {"name", 1050, 1, 73, "AXO_ACF_TYPE_JET"},
        {"double", 6000, 1, 87.3, "87.3"},
        {"double", 4001, 1, 10.34, "10.34"},
        {"double", 4002, 2, 35000, "35000"},
        {"double", 4300, 1, 1234567, "1.23457e+06"},
        {"double", 4301, 1, 0.0000001, "1e-07"},
    };
    ConfigurationFile& config = loaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The kind decides the setter; "int" and "name" share the integer setter, which picks
        // between number and name by the id.
        const bool isDouble = std::string(c.kind) == "double";
        EXPECT_TRUE(isDouble ? config.setDoubleById(c.id, c.occurrence, c.value)
                             : config.setIntById(c.id, c.occurrence, static_cast<int>(c.value)));
        std::string text;
        EXPECT_TRUE(config.getStringById(c.id, c.occurrence, text));
        EXPECT_EQ(text, c.written);
    }
    // A text setter and the integer getter meet in the stored name: "false" written as text is
    // read as 0.
    EXPECT_TRUE(config.setStringById(4502, 1, "false"));
    int check = -1;
    EXPECT_TRUE(config.getIntById(4502, 1, check));
    EXPECT_EQ(check, 0);
    EXPECT_FALSE(config.setIntById(5000, 3, 1));  // no third attribute
    EXPECT_FALSE(config.setInt("", "Status", 1));
    EXPECT_FALSE(config.setDouble("AudioPanel", "", 1));
    // The three refused calls above had no attribute to write to. They give false but do not count
    // as a failed write, so they would not hold back a later save.
    EXPECT_FALSE(config.lastWriteFailed());
}

TEST_F(ConfigurationFileTest, AValueWithoutANameIsNeverSaved) {
    ConfigurationFile& config = loaded();
    // The setting knows names for true and false only. Writing the digit 7 would leave a text that
    // no later read accepts, so the setter refuses and the stored text stays.
    EXPECT_FALSE(config.setIntById(4500, 1, 7));
    EXPECT_TRUE(config.lastWriteFailed());
    std::string text;
    EXPECT_TRUE(config.getStringById(4500, 1, text));
    EXPECT_EQ(text, "true");  // unchanged
    // The failed write blocks the save as a whole, although the document itself is still intact;
    // this way the caller learns that its last change is missing.
    EXPECT_FALSE(config.save());  // nothing written, and not reported as saved
    EXPECT_FALSE(axo.exists(kXml));

    // The next write that succeeds clears the failure, and the save goes through again. The state
    // follows the latest write and does not add up.
    EXPECT_TRUE(config.setIntById(4500, 1, 0));
    EXPECT_FALSE(config.lastWriteFailed());
    EXPECT_TRUE(config.save());
    EXPECT_TRUE(axo.exists(kXml));
}

// The file is read back as UTF-8: a text that is not would be saved as it
// is, and the next load would find the file unreadable and fall back to the
// template, losing every setting.
TEST_F(ConfigurationFileTest, OnlyTextsTheFileCanGiveBackAreSaved) {
    // The refused rows cover the ways a byte string can miss being UTF-8. C0 AF spells a slash in
    // two bytes where one is enough, ED A0 80 would be U+D800, and F4 90 80 80 would be U+110000,
    // one past the last code point. The tab is accepted and must come back as a tab.
    struct Case { const char* what; std::string text; bool taken; } cases[] = {
        {"ASCII", "Push-to-Talk", true},
        {"UTF-8, two bytes", "caf\xC3\xA9", true},
        {"UTF-8, four bytes", "\xF0\x9F\x9B\xA9", true},
        {"a control character", "a\tb", true},
        {"Latin-1", "caf\xE9", false},
        {"a cut sequence", "caf\xC3", false},
        {"a stray continuation", "\xA9", false},
        {"an overlong form", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each row because the accepted rows replace the file. The second element
        // is there to show that a refused text costs no other setting.
        axo.write(kXml, fileWith("<YokeButtons LeftFront=\"Ident\" />\n<AudioPanel Status=\"4\" />\n"));
        ConfigurationFile& config = loaded();
        EXPECT_EQ(config.setString("YokeButtons", "LeftFront", c.text), c.taken);
        // A refused text counts as a failed write, so the save after it is refused too and the
        // file on disk keeps "Ident".
        EXPECT_EQ(config.lastWriteFailed(), !c.taken);
        EXPECT_EQ(config.save(), c.taken);
        ConfigurationFile& reread = loaded();
        EXPECT_TRUE(reread.isLoadedFromFile());
        std::string text;
        EXPECT_TRUE(reread.getString("YokeButtons", "LeftFront", text));
        EXPECT_EQ(text, c.taken ? c.text : "Ident");
        int status = 0;
        EXPECT_TRUE(reread.getInt("AudioPanel", "Status", status));
        EXPECT_EQ(status, 4);
    }
}

TEST_F(ConfigurationFileTest, AMissingElementIsAppendedToTheRoot) {
    ConfigurationFile& config = loaded();
    // The template has this element only in a comment, so the first write must create it. The
    // second write has to find the new element and not create another beside it.
    EXPECT_TRUE(config.setStringById(9000, 1, "10.0.0.1"));
    EXPECT_TRUE(config.setIntById(9003, 1, 9200));  // the new element takes further attributes
    EXPECT_TRUE(config.setIntById(7000, 1, 0));  // an existing element stays where it is
    ASSERT_TRUE(config.save());

    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(axo.file(kXml).c_str()));
    const TiXmlElement* root = saved.FirstChildElement("AXOConfigData");
    ASSERT_NE(root, nullptr);
    // The root may end in a comment or other node that is not an element, so the walk goes
    // backwards until it meets the last real element.
    const TiXmlNode* last = root->LastChild();
    while (last && !last->ToElement()) last = last->PreviousSibling();
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->Value(), "RemoteConnections");
    EXPECT_STREQ(last->ToElement()->Attribute("MasterIpAddress"), "10.0.0.1");
    EXPECT_STREQ(last->ToElement()->Attribute("IOSToMasterPortNumber"), "9200");
    // An element the test never wrote must still carry the template's text after the save.
    EXPECT_STREQ(root->FirstChildElement("YokeButtons")->Attribute("LeftFront"), "Push-to-Talk");
}

TEST_F(ConfigurationFileTest, SaveReplacesTheWholeFile) {
    // The padding makes the old file more than 5000 bytes long while the new document needs under
    // 200. Writing over it in place without cutting it would leave the tail behind and fail the
    // size check.
    axo.write(kXml, fileWith("<AudioPanel Status=\"1\" />\n") + std::string(5000, ' ') + "\n");
    ConfigurationFile& config = loaded();
    ASSERT_TRUE(config.isLoadedFromFile());
    ASSERT_TRUE(config.setIntById(3000, 1, 2));
    ASSERT_TRUE(config.save());
    const std::string written = axo.read(kXml);
    EXPECT_LT(written.size(), 200u);
    EXPECT_NE(written.find("<AudioPanel Status=\"2\" />"), std::string::npos);
    int status = 0;
    EXPECT_TRUE(loaded().getIntById(3000, 1, status));
    EXPECT_EQ(status, 2);
}

TEST_F(ConfigurationFileTest, UnusableFilesFallBackWithoutTouchingTheFile) {
    // The last field is what isLoaded() should give. Text that cannot be parsed falls back to the
    // template and stays usable; a readable file without the expected root gives a configuration
    // where nothing works. The binary row passes its length of 5 because the text holds a zero
    // byte that would otherwise end it early.
    struct Case { const char* kind; std::string contents; bool loaded; } cases[] = {
        {"malformed", "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData", true},
        {"empty", "", true},
        {"binary", std::string("\xFF\xFE\x00\x01<", 5), true},
        {"unterminated attribute", fileWith("<AudioPanel Status=\"3 />\n"), true},
        {"wrong root", "<?xml version=\"1.0\" ?>\n<OtherRoot><AudioPanel Status=\"3\" /></OtherRoot>\n", false},
        {"no root element", "<?xml version=\"1.0\" ?>\n<!-- AXOConfigData -->\n", false},
        {"nested too deeply", fileWith(openedElements(200000)), true},  // the parser would overflow the stack
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        axo.write(kXml, c.contents);
        ConfigurationFile& config = loaded();
        EXPECT_EQ(config.isLoaded(), c.loaded);
        EXPECT_FALSE(config.isLoadedFromFile());
        int value = -1;
        // from the template, or nothing at all for a file of another root
        EXPECT_EQ(config.getIntById(5000, 2, value), c.loaded);
        EXPECT_EQ(value, c.loaded ? 35000 : -1);
        // The setter changes only the document in memory. Without a save, the bytes on disk must
        // still be those written above.
        EXPECT_EQ(config.setIntById(3000, 1, 5), c.loaded);
        EXPECT_EQ(axo.read(kXml), c.contents);
        if (!c.loaded) {
            std::string text;
            EXPECT_FALSE(config.getString("AudioPanel", "Status", text));
            EXPECT_FALSE(config.setString("AudioPanel", "Status", "1"));
            // With no usable document there is nothing to write, and a file that belongs to
            // something else must not be overwritten.
            EXPECT_FALSE(config.save());
            EXPECT_EQ(axo.read(kXml), c.contents);
        }
    }
}

// A text of the wrong type: the getter fails, the caller's default stays in
// the output, and one line per setting and load names the element, the
// attribute, the text and that default; the listener hears the same.
TEST_F(ConfigurationFileTest, AValueOfTheWrongTypeIsLoggedOnceWithTheDefaultUsed) {
    axo.write(kXml, fileWith("<CabinAltitude Minimum=\"0\" Maximum=\"high\" />\n<Backlighting ScaleFactor=\"bright\" />\n"
                             "<ThrottleQuadrant StandardThrottleQuadrant=\"AXO_STD_TQ_NOPE\" />\n"));
    // Built here and not through the helper, because the listener has to be in place before the
    // load and the log capture must be running by then.
    ConfigurationFile config(kPluginConfiguration);
    std::vector<std::string> heard;
    config.setRefusedValueListener([&heard](const ConfigurationFile::RefusedValue& refused) {
        heard.push_back(refused.element + "/" + refused.attribute + "/" + refused.text + "/" + refused.fallback);
    });
    testing::CapturedDebugLog log;
    ASSERT_EQ(config.load(), 0);
    std::int32_t layout = 0;
    // The number is looked up by name so that the test does not depend on the plug-in's numbering.
    // The expected message shows the fallback by name too, because the setting is one with value
    // names.
    ASSERT_TRUE(config.valueNamesForId(1100)->idForName(layout, "AXO_STD_TQ_TTPPMM"));
    // The second round repeats every failing read. Each still returns false and keeps the default,
    // but adds neither a log line nor a call to the listener.
    for (int round = 0; round < 2; ++round) {
        // What the variable holds at the call is the default that the message reports: 35000 here,
        // and 1000 for the scale below.
        int value = 35000;
        EXPECT_FALSE(config.getIntById(5000, 2, value));
        EXPECT_EQ(value, 35000);
        EXPECT_TRUE(config.getIntById(5000, 1, value));
        EXPECT_EQ(value, 0);
        double scale = 1000;
        EXPECT_FALSE(config.getDoubleById(6000, 1, scale));
        EXPECT_EQ(scale, 1000);
        value = layout;
        EXPECT_FALSE(config.getIntById(1100, 1, value));
        EXPECT_EQ(value, layout);
    }
    // The whole list is compared, so an extra line would fail the test too. The lines stand in the
    // order of the first reads, and the good read of the minimum adds none.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ConfigurationFile: CabinAltitude Maximum=\"high\" is not a number; 35000 is used in its place",
                               "ConfigurationFile: Backlighting ScaleFactor=\"bright\" is not a number; 1000 is used in its place",
                               "ConfigurationFile: ThrottleQuadrant StandardThrottleQuadrant=\"AXO_STD_TQ_NOPE\" is not one "
                               "of its names; AXO_STD_TQ_TTPPMM is used in its place"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"CabinAltitude/Maximum/high/35000", "Backlighting/ScaleFactor/bright/1000",
                                               "ThrottleQuadrant/StandardThrottleQuadrant/AXO_STD_TQ_NOPE/AXO_STD_TQ_TTPPMM"}));
    ASSERT_EQ(config.load(), 0);  // a new load reports again
    int value = 1;
    EXPECT_FALSE(config.getIntById(5000, 2, value));
    // Three reports from the first load and one from the second make four; loading again forgets
    // which settings were already reported.
    EXPECT_EQ(heard.size(), 4u);
}

// A cut file is logged at load with where it ends and what it leaves open.
TEST_F(ConfigurationFileTest, ACutFileIsLoggedWithWhereItEnds) {
    const std::string whole = fileWith("<AudioPanel Status=\"3\" />\n");
    // The closing tag and its newline take 17 bytes, so dropping 10 leaves "</AXOCo": the audio
    // panel is complete, and the root is the element still open.
    axo.write(kXml, whole.substr(0, whole.size() - 10));
    // Capturing starts before the load, as the line is written while loading and not at the first
    // read.
    testing::CapturedDebugLog log;
    ConfigurationFile& config = loaded();
    EXPECT_FALSE(config.isLoadedFromFile());
    ASSERT_EQ(log.count("ConfigurationFile::load: the file ends at line "), 1);
    EXPECT_EQ(log.count("inside the element \"AXOConfigData\" begun at line "), 1);
}

// A program that saves the template over a file it could not read keeps
// that file aside first, with one log line, and never over an earlier copy.
TEST_F(ConfigurationFileTest, AnUnreadableFileIsKeptAsideBeforeTheTemplateIsSaved) {
    // Three kinds of damage in turn: a missing end tag, nesting beyond what the parser can take,
    // and bytes that are no XML text.
    const std::string damaged[] = {
        "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData",
        fileWith("<'>" + openedElements(60000)),  // past the parser's stack
        std::string("\xFF\xFE\x00\x01<", 5),
    };
    // Copies from earlier rounds stay in the folder on purpose, so each round must find a free
    // name and leave the older copies in place.
    std::vector<std::filesystem::path> copies;
    for (const std::string& contents : damaged) {
        SCOPED_TRACE(contents.substr(0, 40));
        axo.write(kXml, contents);
        ConfigurationFile& config = loaded();
        ASSERT_FALSE(config.isLoadedFromFile());
        ASSERT_TRUE(config.setIntById(3000, 1, 6));
        takeKeptAsideFiles();  // what earlier tests left
        // Starts after the load, so the captured lines are those of the saves and of the reload
        // further down.
        testing::CapturedDebugLog log;
        ASSERT_TRUE(config.save());
        // The kept file is the damaged one, under a name no earlier copy had.
        std::vector<std::filesystem::path> now;
        for (const auto& entry : std::filesystem::directory_iterator(axo.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("AXOConfiguration.xml.unreadable")) now.push_back(entry.path());
        }
        ASSERT_EQ(now.size(), copies.size() + 1);
        std::filesystem::path copy;
        // The copy not seen in an earlier round is the one just made. Its exact name is fixed only
        // for the first round, where nothing stands in the way of the plain one.
        for (const auto& path : now) {
            if (std::find(copies.begin(), copies.end(), path) == copies.end()) copy = path;
        }
        EXPECT_EQ(axo.read(copy.filename().string()), contents);
        if (copies.empty()) {
            EXPECT_EQ(copy.filename(), "AXOConfiguration.xml.unreadable");
        }
        copies.push_back(copy);
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(log.count("could not be read"), 1);
        // The count checked just before guarantees a match, so the result of the search can be
        // dereferenced.
        const std::string line = *std::find_if(lines.begin(), lines.end(), [](const std::string& text) {
            return text.find("could not be read") != std::string::npos;
        });
        EXPECT_NE(line.find(axo.file(kXml).string()), std::string::npos) << line;
        EXPECT_NE(line.find("line "), std::string::npos) << line;
        EXPECT_NE(line.find("column "), std::string::npos) << line;
        EXPECT_NE(line.find(copy.string()), std::string::npos) << line;
        // The programs tell their user the same, once.
        const std::vector<std::string> told = takeKeptAsideFiles();
        ASSERT_EQ(told.size(), 1u);
        // Searching backwards from position 0 is a test for a prefix: the notice must begin with
        // the log line's text from the file path onwards.
        EXPECT_EQ(told[0].rfind(line.substr(line.find(axo.file(kXml).string())), 0), 0u) << told[0];
        // The saved file loads, with the change; a further save keeps nothing more.
        int status = 0;
        EXPECT_TRUE(loaded().getIntById(3000, 1, status));
        EXPECT_EQ(status, 6);
        // The same object saves a second time. The file on disk is now its own readable one, so no
        // further copy, log line or notice may follow.
        EXPECT_TRUE(config.save());
        EXPECT_EQ(log.count("could not be read"), 1);
        EXPECT_TRUE(takeKeptAsideFiles().empty());
    }
}

// The copies kept beside the configuration file, by name.
std::vector<std::string> keptCopies(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("AXOConfiguration.xml.unreadable")) names.push_back(name);
    }
    // A directory is listed in no particular order, so the names are sorted to make comparisons
    // with a fixed list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// A text the program could not read is the user's: the first save that
// replaces it copies the file aside (with a log line and a notice naming
// the copy); a save that leaves it as it stood keeps no copy.
TEST_F(ConfigurationFileTest, ASaveThatReplacesARefusedTextKeepsTheFileFirst) {
    // Each case reads a text of the wrong type and then writes the default back over it, as a
    // program does when it stores its settings at exit. That write destroys the user's text, so
    // the copy has to exist first.
    struct Case {
        const char* what;
        std::string element;
        std::function<void(ConfigurationFile&)> readAndWrite;
        const char* refusedLine;  // what the log and the notice quote
        const char* saved;        // the replacing text
    };
    // The rows cover the number, name and hexadecimal getters. Two expectations are only
    // beginnings: the second refused line stops before its fallback, and the saved text stops
    // after TRIM_TURNS_, so the test does not fix which name stands for 2.
    const Case cases[] = {
        {"a word where a number belongs", "<Backlighting ScaleFactor=\"bright\" />",
         [](ConfigurationFile& config) {
             double scale = 1000;
             EXPECT_FALSE(config.getDouble("Backlighting", "ScaleFactor", scale));
             ASSERT_TRUE(config.setDouble("Backlighting", "ScaleFactor", scale));
         },
         "Backlighting ScaleFactor=\"bright\" is not a number; 1000 is used in its place", "ScaleFactor=\"1000\""},
        {"a number where a name belongs", "<ElevatorTrim HandTurnIndex=\"3\" />",
         [](ConfigurationFile& config) {
             int index = 2;
             EXPECT_FALSE(config.getIntById(4000, 1, index));
             ASSERT_TRUE(config.setIntById(4000, 1, index));
         },
         "ElevatorTrim HandTurnIndex=\"3\" is not one of its names", "HandTurnIndex=\"TRIM_TURNS_"},
        {"a word where a product id belongs", "<CypressDevices Range1LastPID=\"junk\" />",
         [](ConfigurationFile& config) {
             unsigned long last = 0xD072;
             EXPECT_FALSE(config.getHex("CypressDevices", "Range1LastPID", last));
             ASSERT_TRUE(config.setString("CypressDevices", "Range1LastPID", "0xD072"));
         },
         "CypressDevices Range1LastPID=\"junk\" is not a hexadecimal number; 0xD072 is used in its place",
         "Range1LastPID=\"0xD072\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string contents = fileWith("<AudioPanel Status=\"4\" />\n" + c.element + "\n");
        axo.write(kXml, contents);
        takeKeptAsideFiles();
        // Capturing begins before the load so that the line from the refused read is counted along
        // with the one from the save.
        testing::CapturedDebugLog log;
        ConfigurationFile& config = loaded();
        c.readAndWrite(config);
        ASSERT_TRUE(config.save());
        ASSERT_EQ(keptCopies(axo.path()), std::vector<std::string>{"AXOConfiguration.xml.unreadable"});
        const std::filesystem::path copy = axo.file("AXOConfiguration.xml.unreadable");
        // The copy must equal the file as the user left it, with the refused text still in it, and
        // not the document about to be saved.
        EXPECT_EQ(axo.read(copy.filename().string()), contents);
        EXPECT_NE(axo.read(kXml).find(c.saved), std::string::npos) << axo.read(kXml);
        ASSERT_EQ(log.count(c.refusedLine), 2);  // at the read, and at the save with the copy
        EXPECT_EQ(log.count("it is kept as " + copy.string()), 1);
        const std::vector<std::string> told = takeKeptAsideFiles();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind(axo.file(kXml).string() + " holds values that could not be read (", 0), 0u) << told[0];
        EXPECT_NE(told[0].find(c.refusedLine), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("; it is kept as " + copy.string()), std::string::npos) << told[0];
        // Once kept, later saves of this load keep nothing more.
        ASSERT_TRUE(config.setIntById(3000, 1, 5));
        // The file now holds the replacing text, and the user's text is already in the copy, so
        // another copy would add nothing.
        ASSERT_TRUE(config.save());
        EXPECT_EQ(keptCopies(axo.path()).size(), 1u);
        EXPECT_TRUE(takeKeptAsideFiles().empty());
        // Removed so that the second half starts with no copies and any file found there must come
        // from its own save.
        std::filesystem::remove(copy);

        // Read but left as it stood: saved back unchanged, no copy.
        axo.write(kXml, contents);
        ConfigurationFile& untouched = loaded();
        double scale = 1000;
        int index = 2;
        // The results do not matter here; a refusal alone, without a write to the same attribute,
        // must not lead to a copy. The other setting that is changed below makes the save a real
        // one.
        untouched.getDouble("Backlighting", "ScaleFactor", scale);
        untouched.getIntById(4000, 1, index);
        ASSERT_TRUE(untouched.setIntById(3000, 1, 6));
        ASSERT_TRUE(untouched.save());
        // The refused text goes back into the file exactly as it was, so nothing of the user's is
        // lost and a copy would be pointless.
        EXPECT_NE(axo.read(kXml).find(c.element), std::string::npos) << axo.read(kXml);
        EXPECT_TRUE(keptCopies(axo.path()).empty());
        EXPECT_TRUE(takeKeptAsideFiles().empty());
    }
}

// A file in a folder, reached through the folder: its own path may pass the
// longest path there may be.
void writeInFolder(const std::filesystem::path& folder, const char* name, std::string_view text) {
    // Only the folder's path is resolved in full; the file is then named relative to the open
    // folder, so the joined length never reaches the system.
    const int dir = ::open(folder.c_str(), O_DIRECTORY | O_RDONLY);
    // A failed assertion leaves only this helper; the calling test is marked as failed but goes on
    // to its next line.
    ASSERT_GE(dir, 0);
    const int fd = ::openat(dir, name, O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    ::close(dir);
}
std::string readInFolder(const std::filesystem::path& folder, const char* name) {
    const int dir = ::open(folder.c_str(), O_DIRECTORY | O_RDONLY);
    // A folder that does not open gives -1 here as well, so both failures end in an empty text,
    // which none of the callers' expected contents match.
    const int fd = dir < 0 ? -1 : ::openat(dir, name, O_RDONLY);
    std::string text;
    char buffer[4096];
    // The loop ends at the end of the file, when read() gives 0, or at an error, when it gives -1.
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    if (fd >= 0) ::close(fd);
    if (dir >= 0) ::close(dir);
    return text;
}

// An AXO folder whose path is long enough that the file's copy, or the
// file written beside it before it takes its place, would pass the longest
// path there may be: the user is told in every case, and the notice says
// what was done.
TEST_F(ConfigurationFileTest, ADamagedFileInAFolderOfALongPathIsToldAndTheNoticeHolds) {
    constexpr std::size_t kLongestPath = 4095;  // PATH_MAX less its terminator
    // The limits follow from the names. The file adds a slash and 20 bytes, the copy a slash and
    // 31. A folder of 4063 bytes gives a copy path of 4063 + 32 = 4095, which just fits; at 4064
    // it does not, so nothing may be saved. The file's own path still fits at 4074 + 21 = 4095 and
    // is too long from 4075 on.
    struct Case {
        std::size_t folderLength;
        bool keptAside;  // else left as it is, and nothing saved over it
    } cases[] = {{4040, true}, {4060, true}, {4063, true}, {4064, false}, {4074, false}, {4075, false}, {4090, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        // Components of at most 200 bytes, to the byte length asked.
        std::filesystem::path folder = axo.path();
        for (std::size_t room = c.folderLength - folder.string().size(); room > 0;
             room = c.folderLength - folder.string().size()) {
            // One byte of the room goes to the slash, and 200 keeps each part below the usual
            // limit of 255 for a single name.
            std::size_t part = std::min<std::size_t>(room - 1, 200);
            // With 202 bytes to fill, a part of 200 and its slash would leave one byte, enough for
            // the next slash but not for a name. Taking 199 leaves two bytes, a slash and a
            // one-letter name.
            if (room - 1 - part == 1) --part;  // a last byte alone cannot be a name
            folder /= std::string(part, 'f');
        }
        ASSERT_EQ(folder.string().size(), c.folderLength);
        std::filesystem::create_directories(folder);
        // From here on the configuration looks for its file in the long folder, so the helper
        // below loads from there.
        ASSERT_EQ(::setenv("AXO_DIR", folder.c_str(), 1), 0);
        // From 4075 bytes on the file's own path passes the longest one: it is
        // written and read through its folder.
        const std::filesystem::path file = folder / kXml;
        // Guards the numbers in the table: if the file name's length changed, this would fail
        // before the expectations below became misleading.
        ASSERT_EQ(file.string().size() <= kLongestPath, c.folderLength < 4075);
        writeInFolder(folder, kXml, "damaged");
        takeKeptAsideFiles();
        ConfigurationFile& config = loaded();
        EXPECT_EQ(config.save(), c.keptAside);
        const std::vector<std::string> told = takeKeptAsideFiles();
        // The user hears exactly one notice whether or not the copy succeeded; only its wording
        // differs between the two branches.
        ASSERT_EQ(told.size(), 1u);
        const std::string now = readInFolder(folder, kXml);
        if (c.keptAside) {
            EXPECT_NE(told[0].find("; it is kept "), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("the configuration starts again from the template"), std::string::npos) << told[0];
            EXPECT_EQ(keptCopies(folder), std::vector<std::string>{"AXOConfiguration.xml.unreadable"});
            EXPECT_NE(now.find("<AXOConfigData"), std::string::npos) << "the template is written";
        } else {
            EXPECT_NE(told[0].find("could not be kept aside"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("it is left as it is, and nothing is saved over it"), std::string::npos) << told[0];
            EXPECT_TRUE(keptCopies(folder).empty());
            EXPECT_EQ(now, "damaged");
        }
        ASSERT_EQ(::setenv("AXO_DIR", axo.path().c_str(), 1), 0);
        // The first component below the test's folder is taken from the relative path, and
        // removing it takes the whole chain along, so the next length starts from an empty folder.
        std::filesystem::remove_all(axo.path() / *folder.lexically_relative(axo.path()).begin());
    }
}

// A copy that cannot be made leaves the file and its text as they were.
TEST_F(ConfigurationFileTest, ARefusedTextIsNotReplacedWhenTheFileCannotBeKept) {
    // Taking away the write permission stops nothing for the superuser, so the save would succeed
    // and the test would say nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    const std::string contents = fileWith("<Backlighting ScaleFactor=\"bright\" />\n");
    axo.write(kXml, contents);
    ConfigurationFile& config = loaded();
    double scale = 1000;
    EXPECT_FALSE(config.getDouble("Backlighting", "ScaleFactor", scale));
    // In memory the replacement is accepted; the refusal comes only at the save, when the copy has
    // to be made.
    ASSERT_TRUE(config.setDouble("Backlighting", "ScaleFactor", scale));
    testing::CapturedDebugLog log;
    const auto folderMode = std::filesystem::status(axo.path()).permissions();
    // Reading and entering the folder stay allowed, so the file can still be opened, but no new
    // entry such as the copy can be created in it.
    std::filesystem::permissions(axo.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The result is only noted here, so that the permissions are restored before any check and the
    // folder can be cleaned up afterwards.
    const bool saved = config.save();
    std::filesystem::permissions(axo.path(), folderMode);
    EXPECT_FALSE(saved);
    EXPECT_EQ(axo.read(kXml), contents);
    EXPECT_EQ(log.count("and could not be kept aside; not saved"), 1);
}

// In a folder so deep that the file's path and the copy's do not both fit
// in a notice, the notice still says where the copy went: by its name, as
// it lies beside the file.
TEST_F(ConfigurationFileTest, AKeptAsideNoticeNamesTheCopyInAVeryDeepFolder) {
    // Even at the deepest of these the copy's path fits, 4060 + 32 = 4092 bytes, so the copy
    // itself must succeed each time. What grows too long is a text that names both paths.
    for (const std::size_t depth : {3900u, 4000u, 4060u}) {
        SCOPED_TRACE(depth);
        std::filesystem::path folder = axo.path() / "deep";
        while (folder.string().size() < depth) {
            // One byte is set aside for the slash, so the parts add up to the asked length, which
            // is checked after the loop.
            const std::size_t left = depth - folder.string().size() - 1;
            folder /= std::string(std::min<std::size_t>(left, 200), 'd');
        }
        ASSERT_EQ(folder.string().size(), depth);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / kXml;
        {
            std::ofstream out(file);
            out << "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData";
        }
        ::setenv("AXO_DIR", folder.c_str(), 1);
        takeKeptAsideFiles();
        testing::CapturedDebugLog log;
        ConfigurationFile config;
        ASSERT_EQ(config.load(), 0);
        ASSERT_FALSE(config.isLoadedFromFile());
        config.save();  // the temporary file's longer name may not fit: the copy is kept first
        ::setenv("AXO_DIR", axo.path().c_str(), 1);
        // Checked whatever the save returned: the copy is made before the new file is written, so
        // it must be there even when that later step fails.
        ASSERT_TRUE(std::filesystem::exists(folder / "AXOConfiguration.xml.unreadable"));
        const std::vector<std::string> told = takeKeptAsideFiles();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_LE(told[0].size(), kKeptAsideTextLimit);
        // Either wording is accepted, as which one is used depends on the length of the folder.
        // What matters is that the notice stays within its limit and still leads to the copy.
        const bool byPath = told[0].find("; it is kept as " + file.string() + ".unreadable") != std::string::npos;
        const bool byName = told[0].find("; it is kept beside it as AXOConfiguration.xml.unreadable") != std::string::npos;
        // On failure only the last 200 bytes are printed, where the part about the copy stands;
        // the rest is mostly the long path.
        EXPECT_TRUE(byPath || byName) << told[0].substr(told[0].size() - std::min<std::size_t>(told[0].size(), 200));
        EXPECT_NE(told[0].find("could not be read (the file ends at line 1"), std::string::npos);
        EXPECT_EQ(log.count("ConfigurationFile: " + told[0]), 1);  // the log names the copy as well
        std::filesystem::remove_all(axo.path() / "deep");
    }
}

// A file that loads is saved so that it loads again, whatever bytes its
// parts the configuration does not use hold.
TEST_F(ConfigurationFileTest, WhatLoadsIsSavedSoThatItLoadsAgain) {
    // In the first two rows the byte E9 is not UTF-8 and is read as Latin-1, so it comes back
    // after the save as C3 A9, the UTF-8 form of the same letter. The third row is already in that
    // form and must not be converted a second time.
    struct Case {
        const char* what;
        std::string element;  // a child of the root that the configuration does not use
        const char* attribute;
        std::string readBack;
    } cases[] = {
        {"unquoted Latin-1 value", "<Note Text=Caf\xE9 />", "Text", "Caf\xC3\xA9"},
        {"Latin-1 attribute name", "<Note T\xE9xt=\"1\" />", "T\xC3\xA9xt", "1"},
        {"UTF-8 stays", "<Note Text=\"Caf\xC3\xA9\" />", "Text", "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        axo.write(kXml, fileWith("<AudioPanel Status=\"4\" />\n" + c.element + "\n"));
        ConfigurationFile& config = loaded();
        ASSERT_TRUE(config.isLoadedFromFile());
        // Changing another setting gives the second load something to prove: 7 can only come from
        // the file just saved.
        ASSERT_TRUE(config.setIntById(3000, 1, 7));
        ASSERT_TRUE(config.save());
        ConfigurationFile& reread = loaded();
        ASSERT_TRUE(reread.isLoadedFromFile());
        int status = 0;
        EXPECT_TRUE(reread.getIntById(3000, 1, status));
        EXPECT_EQ(status, 7);
        std::string text;
        // The attribute is looked up by its converted name, so the row with the odd attribute name
        // checks names as well as values.
        EXPECT_TRUE(reread.getString("Note", c.attribute, text));
        EXPECT_EQ(text, c.readBack);
    }
}

// A document that would be written so that it does not load back leaves
// the file as it was.
TEST_F(ConfigurationFileTest, AWriteThatWouldNotLoadBackKeepsTheFile) {
    const std::string contents = fileWith("<AudioPanel Status=\"4\" />\n");
    axo.write(kXml, contents);
    ConfigurationFile& config = loaded();
    // The setter takes the name without complaint. Written out, the tag would be the element Two
    // followed by a stray word without a value, so the fault shows only when the save checks that
    // its text can be loaded.
    ASSERT_TRUE(config.setString("Two Words", "Value", "1"));  // an element name the parser splits
    testing::CapturedDebugLog log;
    EXPECT_FALSE(config.save());
    EXPECT_EQ(axo.read(kXml), contents);
    EXPECT_EQ(log.count("would not load back"), 1);
}

TEST_F(ConfigurationFileTest, AttributesOfTheWrongTypeGiveFalse) {
    // Three texts under one element fail in different ways: a digit for a setting with names, a
    // word for a number, and an empty text, which is no number either.
    axo.write(kXml, fileWith("<ElevatorTrim HandTurnIndex=\"3\" TravelTime=\"fast\" TakeoffMin=\"\" />\n"
                             "<AudioPanel Status=\"TRIM_TURNS_3\" />\n"
                             "<G430 Type=\"none\" />\n"));
    ConfigurationFile& config = loaded();
    int value = -1;
    double number = -1;
    EXPECT_FALSE(config.getIntById(4000, 1, value));      // a number where a name belongs
    EXPECT_FALSE(config.getDoubleById(4001, 1, number));  // a word where a number belongs
    EXPECT_FALSE(config.getDoubleById(4002, 1, number));
    EXPECT_FALSE(config.getIntById(3000, 1, value));      // a name where a number belongs
    EXPECT_FALSE(config.getIntById(10000, 1, value));
    // All the reads share these two variables, so one check at the end shows that no failing
    // getter touched its output.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(number, -1);
}

TEST_F(ConfigurationFileTest, AFolderInPlaceOfTheFileGivesTheTemplate) {
    // A folder of that name can neither be read as a file nor be replaced by one, so loading falls
    // back to the template and the save has to report failure.
    std::filesystem::create_directory(axo.file(kXml));
    ConfigurationFile& config = loaded();
    EXPECT_TRUE(config.isLoaded());
    EXPECT_FALSE(config.isLoadedFromFile());
    EXPECT_FALSE(config.save());
}

TEST_F(ConfigurationFileTest, NothingWorksBeforeLoad) {
    // Built directly because the fixture's helper would already load it. Until load() has run,
    // even a valid id and value give false.
    ConfigurationFile config;
    int value = 0;
    EXPECT_FALSE(config.getIntById(1100, 1, value));
    EXPECT_FALSE(config.setIntById(1100, 1, 5));
    EXPECT_FALSE(config.save());
}

// --- the import of the older text file

std::vector<std::string> logged;
// The callback gets no object to write to, so the lines go into a vector at namespace scope; each
// is copied into a string of its own.
void collectLogged(const char* line) { logged.emplace_back(line); }

// Adds a debug callback to the folder and helper of the base fixture, because the import reports
// skipped records through the debug log while loading.
class ConfigurationImportTest : public ConfigurationFileTest {
protected:
    void SetUp() override {
        // The vector outlives a single test, so it is emptied here; otherwise the exact count of
        // lines would include those of an earlier test.
        logged.clear();
        setDebugLevel(5);
        setDebugMessageCallback(collectLogged);
    }
    void TearDown() override {
        // The callback is removed after each test so that messages of later tests do not end up in
        // the vector.
        setDebugMessageCallback(nullptr);
        setDebugLevel(1);
    }
    // Loads from disk through a configuration of its own and gives the raw text. No value name is
    // turned into a number, so it serves files of either program.
    std::string savedAttribute(const char* element, const char* attribute) {
        std::string text;
        ConfigurationFile reread;
        reread.load();
        EXPECT_TRUE(reread.isLoadedFromFile());
        EXPECT_TRUE(reread.getString(element, attribute, text)) << element << " " << attribute;
        return text;
    }
};

TEST_F(ConfigurationImportTest, RecordsAreConvertedAndSaved) {
    // A record is an id, a count and that many values, separated by commas or blanks. Some numbers
    // are scaled: 1034 for setting 4001 becomes 10.34, 4500 for 4002 becomes 45, and 873 for 6000
    // becomes 87.3, while 30 for 4300 stays 30. The four values of 9000 are joined with dots into
    // one address.
    axo.write(kOlder,
              "1100, 1, 5\n"
              "1001 1 2\n"
              "1050, 1, 41\n"
              "4001, 1, 1034\n"
              "4002, 2, 4500, 4750\n"
              "4003, 1, 520\n"
              "6000, 1, 873\n"
              "5000, 2, 0, 35000\n"
              "9000, 4, 192, 168, 1, 10\n"
              "9001, 3, 10, 0, 0\n"
              "9002, 1, 9199\n"
              "4300, 1, 30\n"
              "3000, 3, 7, 8, 9\n");  // one attribute only: the other values are dropped
    ConfigurationFile& config = loaded();
    ASSERT_TRUE(config.isLoaded());
    // The values came from the template and the import, not from an XML file. The load has written
    // one by now, which the next line checks, so no save is called here.
    EXPECT_FALSE(config.isLoadedFromFile());
    ASSERT_TRUE(axo.exists(kXml));
    struct Case { const char* element; const char* attribute; const char* text; } cases[] = {
        {"ThrottleQuadrant", "StandardThrottleQuadrant", "AXO_STD_TQ_TTPPMM"},
        {"ThrottleQuadrant", "Position1", "AXO_CUSTOM_POS_THROTTLE_1"},
        {"ThrottleQuadrant", "AircraftType", "AXO_ACF_TYPE_TURBO"},
        {"ElevatorTrim", "TravelTime", "10.34"},
        {"ElevatorTrim", "TakeoffMin", "45"},
        {"ElevatorTrim", "TakeoffMax", "47.5"},
        {"ElevatorTrim", "HandTurns", "5.2"},
        {"Backlighting", "ScaleFactor", "87.3"},
        {"CabinAltitude", "Minimum", "0"},
        {"CabinAltitude", "Maximum", "35000"},
        {"RemoteConnections", "MasterIpAddress", "192.168.1.10"},
        {"RemoteConnections", "MasterToIOSPortNumber", "9199"},
        {"FlightControls", "PitchSensitivity", "30"},
        {"AudioPanel", "Status", "7"},
        {"AileronTrim", "HandTurns", "997.3"},  // not imported: the template's value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(savedAttribute(c.element, c.attribute), c.text);
    }
    std::string address;
    // An address needs four values, so the record with three is dropped and the attribute is never
    // created.
    EXPECT_FALSE(config.getStringById(9001, 1, address));  // three values: nothing written
}

TEST_F(ConfigurationImportTest, NegativeValuesOfNumbersAreSkippedWithALogLine) {
    // Only the sign matters: 4300 and 6000 are skipped and keep the template's 25 and 87.3, and
    // the good record after them is still imported.
    axo.write(kOlder, "4300, 1, -5\n6000, 1, -873\n4301, 1, 40\n");
    ConfigurationFile& config = loaded();
    double value = 0;
    EXPECT_TRUE(config.getDoubleById(4300, 1, value));
    EXPECT_EQ(value, 25);  // the template's value stays
    EXPECT_TRUE(config.getDoubleById(6000, 1, value));
    EXPECT_EQ(value, 87.3);
    EXPECT_TRUE(config.getDoubleById(4301, 1, value));
    EXPECT_EQ(value, 40);
    ASSERT_EQ(logged.size(), 2u);
    // The lines do not follow the order of the records: 6000 is reported before 4300 although it
    // stands after it in the file.
    EXPECT_EQ(logged[0], "ConfigurationFile::load: import of record 6000: negative value -873 skipped");
    EXPECT_EQ(logged[1], "ConfigurationFile::load: import of record 4300: negative value -5 skipped");
}

TEST_F(ConfigurationImportTest, AFailedLastWriteKeepsTheImportUnsaved) {
    axo.write(kOlder, "1100, 1, 99\n");  // no layout has number 99
    ConfigurationFile& config = loaded();
    EXPECT_TRUE(config.isLoaded());
    // The layout is the only record, so its refusal is the last write of the import. The failure
    // then holds back the save inside the load, and no XML file appears.
    EXPECT_TRUE(config.lastWriteFailed());
    EXPECT_FALSE(axo.exists(kXml));
}

TEST_F(ConfigurationImportTest, TheImportUsesTheProgramsNumbering) {
    axo.write(kOlder, "1100, 1, 17\n");
    int value = -1;
    EXPECT_TRUE(loaded(kPluginConfiguration).getIntById(1100, 1, value));
    // In the plug-in's numbering 17 is the custom layout, which the library counts as 14. The
    // older file holds bare numbers, so it is read with the tables of the program that loads it,
    // and the name saved afterwards fits both.
    EXPECT_EQ(value, 17);
    EXPECT_EQ(savedAttribute("ThrottleQuadrant", "StandardThrottleQuadrant"), "AXO_STD_TQ_CUSTOM");
}

TEST_F(ConfigurationImportTest, NoImportOnceTheXmlFileExists) {
    axo.write(kXml, fileWith("<Backlighting ScaleFactor=\"50\" />\n"));
    axo.write(kOlder, "6000, 1, 873\n");
    // The record would import as 87.3, which is also the template's value, so 50 can only have
    // come from the XML file.
    double value = 0;
    EXPECT_TRUE(loaded().getDoubleById(6000, 1, value));
    EXPECT_EQ(value, 50);
}

TEST_F(ConfigurationImportTest, AnUnreadableOlderFileImportsNothing) {
    // A folder under the older name exists but cannot be read as text. The load goes on with the
    // template and writes no XML file, since nothing was imported.
    std::filesystem::create_directory(axo.file(kOlder));
    ConfigurationFile& config = loaded();
    EXPECT_TRUE(config.isLoaded());
    EXPECT_FALSE(axo.exists(kXml));
}

}  // namespace
}  // namespace axo
