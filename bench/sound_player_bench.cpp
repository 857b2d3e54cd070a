// What playOnce costs the calling thread (the simulator's main thread): it
// finds the file and starts the player's thread, and never waits for the
// sound (50 ms here). Through OpenAL Soft (its "wave" driver, so no sound device is
// needed) and through the silent output, beside starting a bare thread.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "platform/sound/OpenAlOutput.h"
#include "platform/sound/SilentOutput.h"
#include "simplugin/sound/SoundPlayer.h"
#include "testing/SoundFiles.h"
#include "testing/TempAxoDir.h"
#include "testing/WaveCapture.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void measurePlayOnce(benchmark::State& state, const std::shared_ptr<axo::sound::SoundOutput>& output) {
    axo::testing::TempAxoDir dir;
    std::filesystem::create_directories(dir.file("sounds/alert"));
    if (!axo::testing::writeTone(dir.file("sounds/alert/tick.wav"), {880, 0.05})) std::abort();
    axo::SoundPlayer player(output);
    const std::string folder = dir.path().string() + "\\";
    if (player.addSearchPath(folder.c_str()) != axo::SoundPlayer::kSuccess) std::abort();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (player.playOnce("sounds\\alert\\tick.wav") != axo::SoundPlayer::kSuccess) std::abort();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        while (!player.isIdle()) std::this_thread::yield();  // outside the measured time
    }
}

void BM_PlayOnceThroughOpenAl(benchmark::State& state) {
    static axo::testing::WaveCapture capture;  // before the process's first use of OpenAL
    auto output = std::make_shared<axo::sound::OpenAlOutput>();
    if (!output->isOpen()) {
        state.SkipWithError("OpenAL Soft's wave driver did not open a device");
        return;
    }
    measurePlayOnce(state, output);
}
BENCHMARK(BM_PlayOnceThroughOpenAl)->UseManualTime()->Iterations(100);

void BM_PlayOnceThroughSilentOutput(benchmark::State& state) {
    measurePlayOnce(state, std::make_shared<axo::sound::SilentOutput>(axo::sound::SilentOutput::Mode::RealTime));
}
BENCHMARK(BM_PlayOnceThroughSilentOutput)->UseManualTime()->Iterations(100);

// Starting a thread that does nothing: the floor of any play request.
void BM_StartBareThread(benchmark::State& state) {
    axo::AXOEvent stop;
    stop.init(0);
    for (auto _ : state) {
        axo::AXOThread thread;
        const auto start = Clock::now();
        thread.start([](void*) -> uint32_t { return 0; }, nullptr, &stop);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        thread.stop();
        stop.init(0);
    }
}
BENCHMARK(BM_StartBareThread)->UseManualTime();

}  // namespace
