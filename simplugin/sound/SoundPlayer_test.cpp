// The sound player over the recording silent output.

#include "simplugin/sound/SoundPlayer.h"

#include "hidcore/base/AXODebug.h"
#include "platform/sound/SilentOutput.h"
#include "simplugin/sound/SoundFiles.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace axo {
namespace {

using axo::testing::eventually;
using sound::SilentOutput;

// Drives SoundPlayer against outputs that record plays instead of sounding them. The fixture
// builds a temporary tree with two search folders and gathers log lines in a static list. The
// tests then follow a request from the folder search through the hand-over to the player's thread
// and into the output's play. As that last part runs on another thread, tests poll with eventually
// until the output has begun or the player is idle, and only then compare counts and paths. The
// players are locals of the test bodies, so their threads end before the fixture's members are
// destroyed.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousLevel = getDebugLevel();
        setDebugLevel(5);
        // The list is static and outlives each fixture, so lines from an earlier test would
        // otherwise show up in this one's checks.
        logged().clear();
        setDebugMessageCallback([](const char* message) { logged().push_back(message); });
        dir.write("a.wav", "a");
        std::filesystem::create_directories(dir.file("first/sounds/alert"));
        std::filesystem::create_directories(dir.file("second/sounds/alert/AXO_dot_INNER.wav"));  // a folder
        // The same name lies in both folders, so the resolved path tells which folder won. The
        // Artex file exists in the second one alone, so finding it takes a search that goes on
        // past a folder without it.
        dir.write("first/sounds/alert/AXO_altitude_alert.wav", "1");
        dir.write("second/sounds/alert/AXO_altitude_alert.wav", "2");
        dir.write("second/sounds/alert/Artex_ELT_sound.wav", "4");
    }
    void TearDown() override {
        // The callback and the level outlive the fixture, so both are put back here for whichever
        // test runs next.
        setDebugMessageCallback(nullptr);
        setDebugLevel(previousLevel);
    }
    static std::vector<std::string>& logged() {
        static std::vector<std::string> lines;
        return lines;
    }
    // A folder of the temporary tree as the players store folders: with a
    // trailing backslash.
    std::string folder(const std::string& name) const { return (dir.path() / name).string() + "\\"; }

    axo::testing::TempAxoDir dir;
    // Shared with the player, so its records can still be read after a player has been destroyed.
    std::shared_ptr<SilentOutput> output = std::make_shared<SilentOutput>();
    int previousLevel = 0;
};

TEST_F(SoundPlayerTest, SearchFoldersAreKeptFrontFirst) {
    SoundPlayer player(output);
    const std::string first = folder("first"), second = folder("second");
    // The 261 characters alone exceed kMaxPath (260), whatever the temporary directory's length.
    // The path does not exist either, yet kTooLong is expected, so length has to be judged before
    // existence.
    const std::string tooLong = folder("first") + std::string(261, 'x');
    // The calls run while the table is being filled, in the order written, as a braced list is
    // evaluated left to right. Reordering rows therefore changes the test: "second" is added
    // before "first", which leaves "first" at the front for the lookups below.
    struct Case {
        const char* what;
        int32_t result;
        int32_t expected;
    } cases[] = {
        {"null", player.addSearchPath(nullptr), SoundPlayer::kNoFolder},
        {"missing", player.addSearchPath(folder("missing").c_str()), SoundPlayer::kNoFolder},
        {"a file", player.addSearchPath((dir.path() / "a.wav").c_str()), SoundPlayer::kNoFolder},
        {"too long", player.addSearchPath(tooLong.c_str()), SoundPlayer::kTooLong},
        {"second", player.addSearchPath(second.c_str()), SoundPlayer::kSuccess},
        {"first", player.addSearchPath(first.c_str()), SoundPlayer::kSuccess},
        {"remove null", player.removeSearchPath(nullptr), SoundPlayer::kNoFolder},
        {"remove unlisted", player.removeSearchPath(folder("missing").c_str()), SoundPlayer::kNotListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
    ASSERT_EQ(player.findFile(sounds::kAltitudeAlert), SoundPlayer::kSuccess);
    EXPECT_EQ(player.resolvedPath(), first + sounds::kAltitudeAlert);  // the front folder wins
    ASSERT_EQ(player.findFile(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
    EXPECT_EQ(player.resolvedPath(), second + sounds::kEmergencyLocator);

    // kAlreadyListed still changes the list: the next lookup of the name both folders hold
    // switches from the first folder to the second.
    EXPECT_EQ(player.addSearchPath(second.c_str()), SoundPlayer::kAlreadyListed);  // moved to the front
    ASSERT_EQ(player.findFile(sounds::kAltitudeAlert), SoundPlayer::kSuccess);
    EXPECT_EQ(player.resolvedPath(), second + sounds::kAltitudeAlert);

    EXPECT_EQ(player.removeSearchPath(second.c_str()), SoundPlayer::kSuccess);
    // A second removal that succeeded would mean that adding the folder again had left two entries
    // instead of moving one.
    EXPECT_EQ(player.removeSearchPath(second.c_str()), SoundPlayer::kNotListed);
    EXPECT_EQ(player.findFile(sounds::kEmergencyLocator), SoundPlayer::kNotFound);
    ASSERT_FALSE(logged().empty());
    EXPECT_EQ(logged().back(), std::string("Sound File Not Found: ") + sounds::kEmergencyLocator);
    ASSERT_EQ(player.findFile(sounds::kAltitudeAlert), SoundPlayer::kSuccess);
    EXPECT_EQ(player.resolvedPath(), first + sounds::kAltitudeAlert);
}

TEST_F(SoundPlayerTest, FilesThatCannotBeFoundAreNotPlayed) {
    SoundPlayer player(output);
    EXPECT_EQ(player.playOnce(sounds::kAltitudeAlert), SoundPlayer::kNotFound);  // no folder at all
    EXPECT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kNotFound);
    ASSERT_EQ(player.addSearchPath(folder("second").c_str()), SoundPlayer::kSuccess);
    EXPECT_EQ(player.playOnce(sounds::kMarkerBeacons[3]), SoundPlayer::kNotFound);  // a folder, not a file
    // The 250 characters fit the limit of 260 by themselves. Joined with the folder they do not,
    // as "/second\" adds 8 and the temporary directory's own path adds the rest.
    EXPECT_EQ(player.playOnce(std::string(250, 'n').c_str()), SoundPlayer::kTooLong);
    EXPECT_EQ(player.playOnce(nullptr), SoundPlayer::kNotFound);
    EXPECT_TRUE(player.isIdle());
    EXPECT_EQ(output->started(), 0u);
    // Five plays were asked for after the folder searches began to fail, but four lines are
    // expected: the name that is too long logs nothing, and the null name is logged as an empty
    // one.
    EXPECT_THAT(logged(), ::testing::ElementsAre(std::string("Sound File Not Found: ") + sounds::kAltitudeAlert,
                                                 std::string("Sound File Not Found: ") + sounds::kEmergencyLocator,
                                                 std::string("Sound File Not Found: ") + sounds::kMarkerBeacons[3],
                                                 "Sound File Not Found: "));
}

TEST_F(SoundPlayerTest, APlayRunsOnItsThreadAndRefusesASecondMeanwhile) {
    SoundPlayer player(output);
    ASSERT_EQ(player.addSearchPath(folder("first").c_str()), SoundPlayer::kSuccess);
    // Held before the play, as a sound that ended early would let the second request be accepted
    // instead of refused.
    output->hold();
    ASSERT_EQ(player.playOnce(sounds::kAltitudeAlert), SoundPlayer::kSuccess);
    // Refused at once, before the thread has even begun to play.
    EXPECT_EQ(player.playOnce(sounds::kAltitudeAlert), SoundPlayer::kPlaying);
    EXPECT_EQ(player.playLoop(sounds::kAltitudeAlert), SoundPlayer::kPlaying);
    EXPECT_FALSE(player.isIdle());
    ASSERT_TRUE(eventually([&] { return output->started() == 1; }));
    output->release();
    ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    const auto requests = output->requests();
    ASSERT_EQ(requests.size(), 1u);
    // The path handed to the output differs from resolvedPath, which keeps the backslashes:
    // "first\sounds\alert\..." there arrives here as "first/sounds/alert/...".
    EXPECT_EQ(requests[0].path, dir.path() / "first/sounds/alert/AXO_altitude_alert.wav");  // slashes

    // Requests in quick succession: each is played or refused, never two at once.
    int played = 1;
    // Nothing waits between requests, so some arrive just as the thread finishes a sound. The
    // count started at 1 for the sound above; if 40 of the 200 are accepted, the output must have
    // begun exactly 41, so that no accepted request is lost or played twice.
    for (int i = 0; i < 200; ++i) {
        const int32_t result = player.playOnce(sounds::kAltitudeAlert);
        ASSERT_TRUE(result == SoundPlayer::kSuccess || result == SoundPlayer::kPlaying) << result;
        if (result == SoundPlayer::kSuccess) ++played;
    }
    ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    EXPECT_EQ(output->started(), static_cast<size_t>(played));
}

// Stop returns at once, also while a play-through is still under way: the
// player's thread cuts the sound short and ends on its own.
TEST_F(SoundPlayerTest, StopReturnsAtOnceAndTheLoopEndsOnItsOwnThread) {
    SoundPlayer player(output);
    ASSERT_EQ(player.addSearchPath(folder("second").c_str()), SoundPlayer::kSuccess);
    output->hold();  // the play-through would never end by itself
    ASSERT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
    // The stop must find the sound already begun. A request stopped before the thread took it
    // would be dropped, and started would stay at 0.
    ASSERT_TRUE(eventually([&] { return output->started() == 1; }));
    player.stop();
    ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    const auto requests = output->requests();
    ASSERT_EQ(requests.size(), 1u) << "the loop did not go on";
    EXPECT_TRUE(requests[0].finished) << "cut short while the output still held it";
    output->release();
    player.stop();  // idle: nothing to do
    EXPECT_EQ(output->started(), 1u);

    ASSERT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
    // One start is left over from the first loop, so more than 3 means at least three
    // play-throughs of this one. It also shows that the stop made while idle does not cut the next
    // sound short.
    ASSERT_TRUE(eventually([&] { return output->started() > 3; }));  // it goes on by itself
    player.stop();
    EXPECT_TRUE(eventually([&] { return player.isIdle(); }));
}

// A FIFO (or any file that is not a regular file) under a sound's name is
// not played: opening it would block the player's thread.
TEST_F(SoundPlayerTest, AFifoUnderASoundsNameIsNotPlayed) {
    const std::filesystem::path fifoFolder = dir.path() / "fifo";
    std::filesystem::create_directories(fifoFolder);
    ASSERT_EQ(::mkfifo((fifoFolder / sounds::kEmergencyLocator).c_str(), 0600), 0);
    SoundPlayer player(output);
    ASSERT_EQ(player.addSearchPath(folder("fifo").c_str()), SoundPlayer::kSuccess);
    EXPECT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kNotFound);
    EXPECT_TRUE(player.isIdle());
    EXPECT_EQ(output->started(), 0u);
}

// Counts, per thread, the plays that reach it.
class ThreadCountingOutput : public sound::SoundOutput {
public:
    bool play(const std::filesystem::path&, const std::atomic<bool>&) override {
        // Starts from 0 on every new thread. Three plays on one kept thread record 1, 2, 3, while
        // a thread for each play would record 1, 1, 1.
        thread_local int playsOnThisThread = 0;
        std::lock_guard lock(mutex_);
        counts_.push_back(++playsOnThisThread);
        return true;
    }
    std::vector<int> counts() const {
        // The test reads while the player's thread may still be adding, so a copy is taken under
        // the lock.
        std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> counts_;
};

// A player keeps its thread and hands it each next sound: no play starts a
// thread, and none joins the one before.
TEST_F(SoundPlayerTest, APlayerKeepsItsThreadForEachNextSound) {
    auto counting = std::make_shared<ThreadCountingOutput>();
    SoundPlayer player(counting);
    ASSERT_EQ(player.addSearchPath(folder("second").c_str()), SoundPlayer::kSuccess);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(player.playOnce(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
        // Without this wait the next playOnce could be refused with kPlaying.
        ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    }
    ASSERT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
    // Three entries come from the single plays, so more than 4 means that the loop has gone round
    // at least twice.
    ASSERT_TRUE(eventually([&] { return counting->counts().size() > 4; }));
    player.stop();
    ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    ASSERT_EQ(player.playOnce(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
    ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    const std::vector<int> counts = counting->counts();
    // Entries are in play order, so entry i must hold i + 1. A thread replaced after the stop, for
    // instance, would put a 1 at the end.
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1) << "play " << i;
}

// Records each play's path; while closed, a play waits for the gate to
// open whatever its abort flag says, as a thread slow to see a stop does.
class GatedOutput : public sound::SoundOutput {
public:
    bool play(const std::filesystem::path& path, const std::atomic<bool>&) override {
        std::unique_lock lock(mutex_);
        // Recorded before the wait, so that a test can see a play has begun while the gate still
        // holds it.
        paths_.push_back(path);
        // The gate is never closed again, so once it is open later plays pass straight through.
        opened_.wait(lock, [&] { return open_; });
        return true;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    std::vector<std::filesystem::path> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::vector<std::filesystem::path> paths_;
};

// A play right after a stop replaces the stopped sound, before the
// player's thread has seen the stop; a second play meanwhile is refused,
// and a stop before the thread took the new sound drops it.
TEST_F(SoundPlayerTest, APlayAfterAStopReplacesTheStoppedSound) {
    auto gated = std::make_shared<GatedOutput>();
    SoundPlayer player(gated);
    ASSERT_EQ(player.addSearchPath(folder("second").c_str()), SoundPlayer::kSuccess);
    ASSERT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
    // The loop has to be inside the closed gate before the stop, or it would be dropped without
    // leaving a path.
    ASSERT_TRUE(eventually([&] { return gated->paths().size() == 1; }));
    player.stop();
    EXPECT_EQ(player.playOnce(sounds::kAltitudeAlert), SoundPlayer::kSuccess) << "replaces the stopped loop";
    EXPECT_EQ(player.playOnce(sounds::kEmergencyLocator), SoundPlayer::kPlaying) << "one sound at a time";
    player.stop();
    EXPECT_EQ(player.playOnce(sounds::kAltitudeAlert), SoundPlayer::kSuccess) << "and after a second stop";
    // The gate must open before the player is destroyed, as the destructor waits for the thread
    // and this output ignores the abort flag. Once released, the thread leaves the stopped loop
    // and takes the one request still standing, the last playOnce.
    gated->open();
    ASSERT_TRUE(eventually([&] { return player.isIdle(); }));
    const std::vector<std::filesystem::path> paths = gated->paths();
    ASSERT_EQ(paths.size(), 2u) << "the stopped loop went no further; the dropped sound never began";
    EXPECT_EQ(paths[1], dir.path() / "second/sounds/alert/AXO_altitude_alert.wav");
}

TEST_F(SoundPlayerTest, DestructionEndsASoundStillPlaying) {
    // A held sound does not end by itself, so the inner scope can be left only if the destructor
    // cuts it short.
    output->hold();
    {
        SoundPlayer player(output);
        ASSERT_EQ(player.addSearchPath(folder("second").c_str()), SoundPlayer::kSuccess);
        ASSERT_EQ(player.playLoop(sounds::kEmergencyLocator), SoundPlayer::kSuccess);
        ASSERT_TRUE(eventually([&] { return output->started() == 1; }));
    }
    EXPECT_EQ(output->started(), 1u);
    EXPECT_TRUE(output->requests()[0].finished);
}

TEST(SoundFilesTest, ThePlayersSoundsAreNamedAsStored) {
    // Compared character by character because the separators differ between names: some use
    // backslashes, the autopilot test forward slashes. Making them uniform would fail here.
    EXPECT_STREQ(sounds::kAltitudeAlert, "sounds\\alert\\AXO_altitude_alert.wav");
    EXPECT_STREQ(sounds::kAutopilotTest, "sounds/alert/AXO_dash_OUTER.wav");
    EXPECT_STREQ(sounds::kMarkerBeacons[7], "sounds\\alert\\AXO_dot_INNER_silent.wav");
}

}  // namespace
}  // namespace axo
