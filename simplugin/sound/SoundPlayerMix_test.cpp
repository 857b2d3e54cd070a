// Two players at once through OpenAL Soft, mixed into a file by its "wave"
// driver instead of a sound device.

#include "simplugin/sound/SoundPlayer.h"

#include "platform/sound/OpenAlOutput.h"
#include "testing/Eventually.h"
#include "testing/SoundFiles.h"
#include "testing/TempAxoDir.h"
#include "testing/WaveCapture.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

using axo::testing::Tone;

TEST(SoundPlayerMixTest, TwoPlayersAtOnceAreHeardTogether) {
    axo::testing::WaveCapture capture;  // before anything in this process opens OpenAL
    axo::testing::TempAxoDir dir;
    std::filesystem::create_directories(dir.file("sounds/alert"));
    ASSERT_TRUE(axo::testing::writeTone(dir.file("sounds/alert/low.wav"), Tone{440, 0.6, 44100, 1,
                                                                              SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.3}));
    ASSERT_TRUE(axo::testing::writeTone(dir.file("sounds/alert/high.wav"), Tone{1320, 0.6, 44100, 2,
                                                                               SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.3}));
    {
        auto output = std::make_shared<sound::OpenAlOutput>();
        if (!output->isOpen()) GTEST_SKIP() << "OpenAL Soft's wave driver did not open a device here";
        SoundPlayer low(output), high(output);
        const std::string folder = dir.path().string() + "\\";
        ASSERT_EQ(low.addSearchPath(folder.c_str()), SoundPlayer::kSuccess);
        ASSERT_EQ(high.addSearchPath(folder.c_str()), SoundPlayer::kSuccess);
        ASSERT_EQ(low.playOnce("sounds\\alert\\low.wav"), SoundPlayer::kSuccess);
        ASSERT_EQ(high.playOnce("sounds\\alert\\high.wav"), SoundPlayer::kSuccess);
        ASSERT_TRUE(axo::testing::eventually([&] { return low.isIdle() && high.isIdle(); }));
    }  // the last holder closes the device, which completes the file
    const auto mix = axo::testing::readFirstChannel(capture.outputFile());
    ASSERT_TRUE(mix) << "the wave driver wrote no file";
    const auto [first, last] = axo::testing::loudSpan(mix->values, 0.02f);
    ASSERT_LT(first, last) << "the mix is silent";
    EXPECT_NEAR(static_cast<double>(last - first) / mix->sampleRate, 0.6, 0.08);
    // In the middle both tones sound, each about as loud as the other.
    const size_t quarter = (last - first) / 4;
    const double low = axo::testing::toneAmplitude(*mix, first + quarter, last - quarter, 440);
    const double high = axo::testing::toneAmplitude(*mix, first + quarter, last - quarter, 1320);
    EXPECT_GT(low, 0.05);
    EXPECT_GT(high, 0.05);
    EXPECT_NEAR(low / high, 1.0, 0.5) << low << " " << high;
}

}  // namespace
}  // namespace axo
