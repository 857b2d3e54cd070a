// Decoding the sound files the players are given.

#include "platform/sound/SoundFileDecoder.h"

#include "testing/SoundFiles.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace axo::sound {
namespace {

using axo::testing::Tone;

TEST(SoundFileDecoderTest, EveryWavVariantDecodesToOneOrTwoChannels) {
    axo::testing::TempAxoDir dir;
    struct Case {
        const char* what;
        int format;
        int channels;
        int sampleRate;
        // Channels expected after decoding: one or two are kept, four become one.
        int decodedChannels;
    } cases[] = {
        {"16-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 1},
        {"8-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, 1},
        {"24-bit stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 2},
        {"float stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 2},
        {"IMA ADPCM mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 8000, 1},
        {"mu-law mono", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000, 1},
        {"16-bit, four channels", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 44100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir.file("tone.wav");
        ASSERT_TRUE(axo::testing::writeTone(path, Tone{440, 0.5, c.sampleRate, c.channels, c.format, 0.5}));
        const std::optional<DecodedSound> sound = decodeSoundFile(path);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->channels, c.decodedChannels);
        EXPECT_EQ(sound->sampleRate, c.sampleRate);
        // The samples are interleaved, so dividing by the channels gives frames: half a second at
        // 44100 Hz is 22050, give or take 441. The slack leaves room for IMA ADPCM, which is
        // stored in whole blocks.
        const size_t frames = sound->samples.size() / static_cast<size_t>(sound->channels);
        EXPECT_NEAR(static_cast<double>(frames), 0.5 * c.sampleRate, 0.01 * c.sampleRate);
        int16_t peak = 0;
        for (int16_t sample : sound->samples) peak = std::max<int16_t>(peak, sample);
        // Half of full scale, 0.5 * 32767, is about 16384. Float samples that were truncated or
        // normalised would miss this, and so would four channels that were summed instead of
        // averaged; the tolerance is for the coarser formats.
        EXPECT_NEAR(peak, 16384, 1200);
        const auto length = soundFileLength(path);
        ASSERT_TRUE(length);
        // Half a second in microseconds, with one percent allowed either way.
        EXPECT_NEAR(static_cast<double>(length->count()), 500000, 5000);
    }
}

TEST(SoundFileDecoderTest, WhatIsNotASoundDecodesToNothing) {
    axo::testing::TempAxoDir dir;
    dir.write("text.wav", "RIFF but not really a sound file");
    dir.write("empty.wav", "");
    ASSERT_TRUE(axo::testing::writeTone(dir.file("silence.wav"), Tone{440, 0.0}));
    // The cases fail at different points: text.wav starts with the right four letters but has no
    // valid header, empty.wav has no bytes, missing.wav does not exist, and silence.wav has a
    // header that counts zero frames.
    for (const char* name : {"text.wav", "empty.wav", "missing.wav", "silence.wav", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeSoundFile(dir.file(name)));
        EXPECT_FALSE(soundFileLength(dir.file(name)));
    }
}

}  // namespace
}  // namespace axo::sound
