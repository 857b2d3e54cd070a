// The owner's mailbox server across processes: the round trip of a forwarded
// call (median and 99th percentile: back to back, with the server asleep
// between calls, and from several client processes at once) beside a plain
// spin ping-pong between two processes over shared memory and the bare
// mailbox traffic of one call between two processes, the same call
// forwarded within one process and made locally, the owner's processor time
// per call, and the processor time that an idle owner uses. A loaded case
// runs forwarded calls beside one busy process per processor, next to a
// ping-pong whose sides yield, measured in the same run.
//
// Every block is also mapped by this process until its children are gone,
// and its name is removed after them, so that nothing stays behind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/library/VormelLibrary.h"
#include "platform/shm/SharedMemory.h"
#include "platform/shm/SharedWait.h"
#include "testing/EmulatedPanel.h"
#include "testing/ForkedChild.h"
#include "testing/RemovedBlock.h"
#include "testing/TempAxoDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using axo::testing::ForkedChild;

std::string blockName(const char* what) {
    static int counter = 0;
    return std::string("AxoBench-server-") + what + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

// This process's own mapping of a block that children use: declared before
// the children, so that it is unmapped after they are killed. A killed child
// drops its hold a moment after its end, so the name is removed as well.
struct KeptBlock {
    KeptBlock(const std::string& blockName, std::size_t size) : name(blockName), removed(name) {
        mapped = memory.map(name, size) == 0;
    }
    std::string name;
    axo::testing::RemovedBlock removed;
    axo::shm::SharedMemory memory;
    bool mapped = false;
};

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Reports the median and the 99th percentile as `prefix`median_us and
// `prefix`p99_us; the median (0 without figures).
double reportPercentiles(benchmark::State& state, std::vector<double>& micros, const std::string& prefix = "") {
    if (micros.empty()) return 0;
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    state.counters[prefix + "median_us"] = median;
    state.counters[prefix + "p99_us"] = micros[micros.size() * 99 / 100];
    return median;
}

// The sum over every thread of a process of what `ofThread` reads from the
// thread's folder in /proc.
template <typename Read>
double sumOverThreads(pid_t pid, Read ofThread) {
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return 0;
    while (dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') total += ofThread(tasks + "/" + entry->d_name);
    ::closedir(dir);
    return total;
}

// Processor time of every thread of a process so far, in nanoseconds.
double processCpuNs(pid_t pid) {
    return sumOverThreads(pid, [](const std::string& thread) {
        std::ifstream stat(thread + "/schedstat");
        double ns = 0;
        return stat >> ns ? ns : 0.0;
    });
}

// Times the threads of a process were switched out while they could run
// (preempted, or a yield that let another thread run).
double processInvoluntarySwitches(pid_t pid) {
    return sumOverThreads(pid, [](const std::string& thread) {
        std::ifstream status(thread + "/status");
        const std::string key = "nonvoluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);)
            if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
        return 0.0;
    });
}

enum class OwnerDevices { None, One, OnePolled };

// An owner process at `level`, with one panel open (and polled) when asked.
std::unique_ptr<ForkedChild> startOwner(const std::string& block, int level,
                                        OwnerDevices devices = OwnerDevices::One) {
    auto owner = std::make_unique<ForkedChild>([block, level, devices] {
        auto* library = new axo::VormelLibrary(block);  // lives until the process is killed
        if (devices == OwnerDevices::None) return library->open(level, 0, 10) == 0;
        auto* panels = new axo::testing::EmulatedPanels;
        panels->add(0xD001);
        if (library->open(level, 0, 10) != 0) return false;
        return library->addDevice(0xD001, 0) == 0 &&
               (devices != OwnerDevices::OnePolled || library->startPollingDevices(0, 10) == 0);
    });
    if (!owner->waitReady()) return nullptr;
    return owner;
}

// How a ping-pong's sides wait for the other's word: spinning, or yielding
// the processor between looks.
enum class PingPongWait { Spin, Yield };

void waitOnce(PingPongWait wait) {
    if (wait == PingPongWait::Yield) axo::shm::yieldProcessor();
}

// The words of a ping-pong's block: the ping word, and a word that is 1
// while the answerer rests (asleep, as an idle server is, until a round
// wakes it).
struct PingPongWords {
    std::uint32_t ping;
    std::uint32_t resting;
};

// The other side of a ping-pong: a process that answers each ping in the
// shared word of the block `name`.
std::unique_ptr<ForkedChild> startAnswerer(const std::string& name, PingPongWait wait) {
    auto answerer = std::make_unique<ForkedChild>([name, wait] {
        std::thread([name, wait] {
            axo::shm::SharedMemory memory;
            if (memory.map(name, 4096) != 0) return;
            auto* words = static_cast<PingPongWords*>(memory.data());
            std::atomic_ref<std::uint32_t> shared(words->ping), resting(words->resting);
            for (;;) {
                std::uint32_t v = shared.load(std::memory_order_acquire);
                if (v & 1)
                    shared.store(v + 1, std::memory_order_release);  // a ping: answer
                else if (resting.load(std::memory_order_acquire) != 0)
                    axo::shm::waitOnWord(&words->resting, 1, 1s);
                else
                    waitOnce(wait);
            }
        }).detach();
        return true;
    });
    if (!answerer->waitReady()) return nullptr;
    return answerer;
}

// Wakes a resting answerer, or lets it rest.
void setResting(PingPongWords& words, bool rest) {
    std::atomic_ref<std::uint32_t>(words.resting).store(rest ? 1 : 0, std::memory_order_release);
    if (!rest) axo::shm::wakeWord(&words.resting);
}

// `count` pings into `word`, each waited for as `wait` says; their round trips.
void pingPong(std::uint32_t& word, PingPongWait wait, int count, std::vector<double>& micros) {
    std::atomic_ref<std::uint32_t> shared(word);
    std::uint32_t next = shared.load(std::memory_order_acquire) + 1;
    for (int i = 0; i < count; ++i, next += 2) {
        auto start = Clock::now();
        shared.store(next, std::memory_order_release);
        while (shared.load(std::memory_order_acquire) != next + 1) waitOnce(wait);
        micros.push_back(microsSince(start));
    }
}

// The floor of any exchange between two processes: one writes a word of a
// shared block, the other spins until it sees it and answers in the same word.
void SpinPingPongAcrossProcesses(benchmark::State& state) {
    KeptBlock block(blockName("pingpong"), 4096);
    auto answerer = startAnswerer(block.name, PingPongWait::Spin);
    if (!block.mapped || !answerer) {
        state.SkipWithError("no answering process");
        return;
    }
    auto* words = static_cast<PingPongWords*>(block.memory.data());
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) pingPong(words->ping, PingPongWait::Spin, 1, micros);
    reportPercentiles(state, micros);
}
BENCHMARK(SpinPingPongAcrossProcesses)->Iterations(100000)->UseRealTime();

// The mailbox's own traffic between two processes, with no library around
// it: one posts a request and spins on the reply word, the other spins on
// the ring, takes the request and posts the reply. The floor of a forwarded
// call over this block's layout, beside the ping-pong's.
void BareMailboxRoundTripAcrossProcesses(benchmark::State& state) {
    KeptBlock block(blockName("bare"), axo::kMailboxSize);
    const std::string name = block.name;
    ForkedChild server([name] {
        std::thread([name] {
            axo::SharedMailbox mailbox;
            if (!mailbox.map(axo::kMailboxSize, name)) return;
            axo::MailboxRequest taken;
            axo::MailboxReply reply;
            for (;;)
                if (mailbox.hasRequest() && mailbox.takeRequest(taken) == axo::MAILBOX_OK)
                    mailbox.postReply(taken.id(), reply);
        }).detach();
        return true;
    });
    axo::SharedMailbox mailbox;
    if (!block.mapped || !server.waitReady() || !mailbox.map(axo::kMailboxSize, name)) {
        state.SkipWithError("no serving process");
        return;
    }
    axo::MailboxRequest request;
    request.setCode(4);
    axo::MailboxReply reply;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = Clock::now();
        std::uint32_t seen = mailbox.snapshot(axo::MailboxEvent::ReplyPosted);
        mailbox.postRequest(request);
        while (mailbox.takeReply(request.id(), reply) != axo::MAILBOX_OK) {
            while (mailbox.snapshot(axo::MailboxEvent::ReplyPosted) == seen) {
            }
            seen = mailbox.snapshot(axo::MailboxEvent::ReplyPosted);
        }
        micros.push_back(microsSince(start));
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BareMailboxRoundTripAcrossProcesses)->Iterations(100000)->UseRealTime();

// A client's GetDeviceCount served by an owner in another process;
// state.range(0) microseconds pass between calls (0: back to back). Also the
// owner's processor time per call, spent in all of its threads.
// With calls spaced, the owner has no device, so that its time is the
// server's own (an open device's reader and writer cost time of their own).
void ForwardedGetDeviceCountAcrossProcesses(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    KeptBlock block(blockName("forward"), axo::kMailboxSize);
    const bool spaced = state.range(0) > 0;
    const int devices = spaced ? 0 : 1;
    auto owner = startOwner(block.name, VORMEL_LEVEL_RAW, spaced ? OwnerDevices::None : OwnerDevices::One);
    axo::VormelLibrary client(block.name);
    if (!block.mapped || !owner || client.open(VORMEL_LEVEL_RAW, 0, 10) != 0) {
        state.SkipWithError("no owner and client");
        return;
    }
    const auto gap = std::chrono::microseconds(state.range(0));
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    const double ownerBefore = processCpuNs(owner->pid());
    for (auto _ : state) {
        auto start = Clock::now();
        if (client.getDeviceCount(0) != devices) state.SkipWithError("wrong count");
        micros.push_back(microsSince(start));
        if (gap.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(gap);
            state.ResumeTiming();
        }
    }
    const double ownerNs = processCpuNs(owner->pid()) - ownerBefore;
    state.counters["owner_cpu_us_per_call"] = ownerNs / 1e3 / static_cast<double>(micros.size());
    reportPercentiles(state, micros);
    client.close(0);
}
BENCHMARK(ForwardedGetDeviceCountAcrossProcesses)->Arg(0)->Iterations(20000)->UseRealTime();
BENCHMARK(ForwardedGetDeviceCountAcrossProcesses)->Arg(2000)->Iterations(2000)->UseRealTime();

// One busy process per processor this process may run on, each held to its
// own processor: the machine beside a running simulator. Each runs in a
// session of its own, as a simulator started apart from its clients does,
// so that the scheduler shares a processor between it and the callers as
// it does there (within one session a yield gives the busy process a whole
// time slice).
std::vector<std::unique_ptr<ForkedChild>> startBusyProcesses() {
    std::vector<std::unique_ptr<ForkedChild>> busy;
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return busy;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        busy.push_back(std::make_unique<ForkedChild>([cpu] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (::sched_setaffinity(0, sizeof one, &one) != 0) return false;
            ::setsid();
            std::thread([] {
                for (unsigned spins = 0;; ++spins) benchmark::DoNotOptimize(spins);
            }).detach();
            return true;
        }));
        if (!busy.back()->waitReady()) return {};
    }
    return busy;
}

constexpr int kLoadedRounds = 10;
constexpr int kCallsPerLoadedRound = 2000;

// Forwarded calls back to back (as ForwardedGetDeviceCountAcrossProcesses/0)
// with a busy process on every processor, beside a ping-pong whose sides
// yield between looks, in alternating rounds so that both meet the same
// load: median_us and p99_us are the forwarded call's, yield_pingpong_* the
// ping-pong's, ratio the quotient of the medians; owner_cpu_us_per_call the
// owner's processor time per call, owner_switches_per_call how often its
// threads were switched out while they could run (near 1 while the server
// shares the caller's processor: each call then costs two switches between
// the processes, and the kernel never moves either side while both keep
// running). A ping-pong whose sides sit on one processor pays the same
// switches; which the kernel chose shows in its median. Between its rounds each
// answering side sleeps, the server as an idle server does and the
// ping-pong's answerer on its resting word, so that each round begins with
// a wake-up, which the scheduler may use to move the woken side.
void ForwardedCallBesideBusyProcesses(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    KeptBlock block(blockName("loaded"), axo::kMailboxSize);
    KeptBlock pingBlock(blockName("loadedping"), 4096);
    auto owner = startOwner(block.name, VORMEL_LEVEL_RAW);
    auto answerer = startAnswerer(pingBlock.name, PingPongWait::Yield);
    axo::VormelLibrary client(block.name);
    if (!block.mapped || !pingBlock.mapped || !owner || !answerer || client.open(VORMEL_LEVEL_RAW, 0, 10) != 0) {
        state.SkipWithError("no owner, client and answerer");
        return;
    }
    auto busy = startBusyProcesses();
    if (busy.empty()) {
        state.SkipWithError("no busy processes");
        return;
    }
    auto* words = static_cast<PingPongWords*>(pingBlock.memory.data());
    std::vector<double> calls, pings;
    double ownerNs = 0, ownerSwitches = 0;
    for (auto _ : state) {
        for (int round = 0; round < kLoadedRounds; ++round) {
            setResting(*words, false);
            pingPong(words->ping, PingPongWait::Yield, kCallsPerLoadedRound, pings);
            setResting(*words, true);
            const double nsBefore = processCpuNs(owner->pid());
            const double switchesBefore = processInvoluntarySwitches(owner->pid());
            for (int i = 0; i < kCallsPerLoadedRound; ++i) {
                auto start = Clock::now();
                if (client.getDeviceCount(0) != 1) state.SkipWithError("wrong count");
                calls.push_back(microsSince(start));
            }
            ownerNs += processCpuNs(owner->pid()) - nsBefore;
            ownerSwitches += processInvoluntarySwitches(owner->pid()) - switchesBefore;
        }
    }
    const double pingMedian = reportPercentiles(state, pings, "yield_pingpong_");
    const double callMedian = reportPercentiles(state, calls);
    if (pingMedian > 0) state.counters["ratio"] = callMedian / pingMedian;
    const auto callCount = static_cast<double>(std::max<std::size_t>(calls.size(), 1));
    state.counters["owner_cpu_us_per_call"] = ownerNs / 1e3 / callCount;
    state.counters["owner_switches_per_call"] = ownerSwitches / callCount;
    state.counters["busy_processes"] = static_cast<double>(busy.size());
    client.close(0);
}
BENCHMARK(ForwardedCallBesideBusyProcesses)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kCallsPerClient = 5000;

axo::VormelLibrary* theClient = nullptr;  // in a calling child only; lives until it is killed

// Makes kCallsPerClient calls back to back and leaves their round trips at
// the caller's place in the results block; the number of wrong answers.
int callBackToBack(const std::string& results, std::size_t resultsSize, std::size_t place) {
    axo::shm::SharedMemory memory;
    if (memory.map(results, resultsSize) != 0) return -1;
    float* micros = static_cast<float*>(memory.data()) + place * kCallsPerClient;
    int failures = 0;
    for (int i = 0; i < kCallsPerClient; ++i) {
        auto start = Clock::now();
        if (theClient->getDeviceCount(0) != 1) ++failures;
        micros[i] = static_cast<float>(microsSince(start));
    }
    return failures;
}

// state.range(0) client processes call GetDeviceCount back to back at the
// same moment; the round trips of all of them together.
void ForwardedGetDeviceCountFromClients(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    const auto clients = static_cast<std::size_t>(state.range(0));
    const std::size_t resultsSize = clients * kCallsPerClient * sizeof(float);
    KeptBlock block(blockName("clients"), axo::kMailboxSize);
    KeptBlock results(blockName("results"), resultsSize);
    auto owner = startOwner(block.name, VORMEL_LEVEL_RAW);
    std::vector<std::unique_ptr<ForkedChild>> callers;
    bool ready = block.mapped && results.mapped && owner;
    for (std::size_t place = 0; place < clients && ready; ++place) {
        const std::string mailbox = block.name, out = results.name;
        callers.push_back(std::make_unique<ForkedChild>(
            [mailbox] {
                theClient = new axo::VormelLibrary(mailbox);
                return theClient->open(VORMEL_LEVEL_RAW, 0, 10) == 0;
            },
            [out, resultsSize, place](char) { return callBackToBack(out, resultsSize, place); }));
        ready = callers.back()->waitReady();
    }
    if (!ready) {
        state.SkipWithError("no owner and clients");
        return;
    }
    for (auto _ : state) {
        const double ownerBefore = processCpuNs(owner->pid());
        for (auto& caller : callers) caller->send('r');
        int failures = 0;
        for (auto& caller : callers) {
            int answer = caller->answer(600s);
            failures += answer == 0 ? 0 : 1;
        }
        if (failures != 0) state.SkipWithError("wrong counts");
        const double ownerNs = processCpuNs(owner->pid()) - ownerBefore;
        state.counters["owner_cpu_us_per_call"] =
            ownerNs / 1e3 / static_cast<double>(clients * kCallsPerClient);
    }
    const float* all = static_cast<const float*>(results.memory.data());
    std::vector<double> micros(all, all + clients * kCallsPerClient);
    reportPercentiles(state, micros);
}
BENCHMARK(ForwardedGetDeviceCountFromClients)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime();

// A forwarded call between two mappings of one process (no second process).
void ForwardedGetDeviceCountInOneProcess(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    axo::testing::EmulatedPanels panels;
    panels.add(0xD001);
    const std::string block = blockName("inprocess");
    axo::VormelLibrary owner(block), client(block);
    if (owner.open(VORMEL_LEVEL_RAW, 0, 10) != 0 || client.open(VORMEL_LEVEL_RAW, 0, 10) != 0 ||
        owner.addDevice(0xD001, 0) != 0) {
        state.SkipWithError("no owner and client");
        return;
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(client.getDeviceCount(0));
        micros.push_back(microsSince(start));
    }
    reportPercentiles(state, micros);
    client.close(0);
}
BENCHMARK(ForwardedGetDeviceCountInOneProcess)->Iterations(20000)->UseRealTime();

// The same call run locally in a standalone process.
void LocalGetDeviceCount(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    axo::testing::EmulatedPanels panels;
    panels.add(0xD001);
    axo::VormelLibrary library(blockName("local"));
    if (library.open(VORMEL_LEVEL_RAW, 1, 10) != 0 || library.addDevice(0xD001, 0) != 0) {
        state.SkipWithError("no library");
        return;
    }
    std::vector<double> micros;
    micros.reserve(200000);
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(library.getDeviceCount(0));
        if (micros.size() < 200000) micros.push_back(microsSince(start));
    }
    reportPercentiles(state, micros);
}
BENCHMARK(LocalGetDeviceCount);

void measureIdle(benchmark::State& state, ForkedChild& process) {
    for (auto _ : state) {
        double before = processCpuNs(process.pid());
        std::this_thread::sleep_for(5s);
        state.counters["cpu_ms_in_5s"] = (processCpuNs(process.pid()) - before) / 1e6;
    }
}

// An owner that nothing is forwarded to, with state.range(0) as its devices:
// 0 none (the server thread alone), 1 one panel open, 2 one panel polled.
void IdleOwnerCpu(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    auto devices = static_cast<OwnerDevices>(state.range(0));
    int level = devices == OwnerDevices::OnePolled ? VORMEL_LEVEL_DEVICES : VORMEL_LEVEL_RAW;
    KeptBlock block(blockName("idle"), axo::kMailboxSize);
    auto owner = startOwner(block.name, level, devices);
    if (!block.mapped || !owner) {
        state.SkipWithError("no owner");
        return;
    }
    std::this_thread::sleep_for(200ms);  // its start-up is not counted
    measureIdle(state, *owner);
}
BENCHMARK(IdleOwnerCpu)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// For comparison: a server loop that yields whenever the ring is empty.
void IdleYieldingLoopCpu(benchmark::State& state) {
    KeptBlock block(blockName("yield"), axo::kMailboxSize);
    const std::string name = block.name;
    ForkedChild loop([name] {
        std::thread([name] {
            axo::SharedMailbox mailbox;
            mailbox.map(axo::kMailboxSize, name);
            axo::MailboxRequest request;
            for (;;)
                if (mailbox.takeRequest(request) != axo::MAILBOX_OK) axo::shm::yieldProcessor();
        }).detach();
        return true;
    });
    if (!block.mapped || !loop.waitReady()) {
        state.SkipWithError("no loop");
        return;
    }
    measureIdle(state, loop);
}
BENCHMARK(IdleYieldingLoopCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
