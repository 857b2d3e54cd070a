// The built Skelvin.xpl: what it exports, and a whole session in the
// simhost program on the demo cockpit (the sanitizer build fails the
// program's exit status on a leak).

#include "platform/version/ElfSection.h"
#include "testing/ModuleExports.h"
#include "testing/ProgramRun.h"
#include "testing/TempAxoDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace axo {
namespace {

using ::testing::HasSubstr;

using testing::definedExports;

TEST(SkelvinModule, ExportsExactlyTheFiveEntryPoints) {
    EXPECT_EQ(definedExports(SKELVIN_MODULE),
              (std::set<std::string>{"XPluginStart", "XPluginStop", "XPluginEnable", "XPluginDisable",
                                     "XPluginReceiveMessage"}));
}

// Sets an environment variable for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) unsetenv(name_);
        else setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

TEST(SkelvinModule, RunsASessionInTheSimhostProgramOnTheDemoCockpit) {
    testing::TempAxoDir axo;
    ScopedEnv hid("AXO_HID", "emulated");
    const std::string aircraft = (axo.path() / "Cessna_172SP.acf").string();
    const testing::ProgramRun run = testing::runProgram(
        {SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE, "aircraft:Cessna_172SP.acf|" + aircraft,
         "message:102", "frames:100:0.1", "message:103", "frames:5:0.1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"AXO\" signature \"AXO.Skelvin\" "
                                      "description \"AXO Skelvin Version "));
    EXPECT_THAT(run.output, HasSubstr("counter=100 returned=0.100"));
    EXPECT_THAT(run.output, HasSubstr("unloaded"));
    const std::string log = axo.read("SkelvinDebug.txt");
    EXPECT_THAT(log, HasSubstr("Successful return from SkelvinStart()"));
    EXPECT_THAT(log, HasSubstr("Cur Aircraft Path: \"" + aircraft + "\""));
    EXPECT_THAT(log, HasSubstr("Potential systems file path: \"" + (axo.path() / "Cessna_172SP_AXOSystems.xml").string()));
    EXPECT_THAT(log, HasSubstr("Exit XPluginStop()"));
}

}  // namespace
}  // namespace axo
