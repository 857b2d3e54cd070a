// The OpenAL Soft output, mixed into a file by OpenAL Soft's "wave" driver
// instead of a sound device.

#include "platform/sound/OpenAlOutput.h"

#include "testing/SoundFiles.h"
#include "testing/TempAxoDir.h"
#include "testing/WaveCapture.h"

#include <gtest/gtest.h>

namespace axo::sound {
namespace {

using axo::testing::Tone;

TEST(OpenAlOutputTest, AFileIsHeardInTheMixForItsLength) {
    axo::testing::WaveCapture capture;  // before anything in this process opens OpenAL
    axo::testing::TempAxoDir dir;
    constexpr double kSeconds = 0.4;
    ASSERT_TRUE(axo::testing::writeTone(dir.file("tone.wav"), Tone{440, kSeconds, 22050}));
    dir.write("text.wav", "not a sound");
    {
        OpenAlOutput output;
        if (!output.isOpen()) GTEST_SKIP() << "OpenAL Soft's wave driver did not open a device here";
        std::atomic<bool> abort{false};
        EXPECT_TRUE(output.play(dir.file("tone.wav"), abort));
        EXPECT_FALSE(output.play(dir.file("text.wav"), abort));
        EXPECT_FALSE(output.play(dir.file("missing.wav"), abort));
        abort = true;
        EXPECT_TRUE(output.play(dir.file("tone.wav"), abort));  // ends at once
    }  // closing the device completes the file
    const auto mix = axo::testing::readFirstChannel(capture.outputFile());
    ASSERT_TRUE(mix) << "the wave driver wrote no file";
    const auto [first, last] = axo::testing::loudSpan(mix->values, 0.02f);
    ASSERT_LT(first, last) << "the mix is silent";
    const double heard = static_cast<double>(last - first) / mix->sampleRate;
    EXPECT_NEAR(heard, kSeconds, 0.05);
    EXPECT_GT(axo::testing::toneAmplitude(*mix, first, last, 440), 0.1);
}

}  // namespace
}  // namespace axo::sound
