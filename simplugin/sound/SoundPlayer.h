#pragma once
// Plays one sound file at a time on a thread of its own, once or in a loop
// until stopped, so that the simulator's main thread never waits for a
// sound. The thread starts with the first play and is kept, waiting, for
// the next one: a play neither starts nor joins a thread. Files are found
// by trying the search folders front first; a folder ends with its
// separator, as the names are appended to it directly.
//
// Driven from the main thread; the play thread takes the request and the
// resolved path when woken, and hands back `playing`. A play request while
// one runs is refused, not queued; a play after a stop replaces the stopped
// sound, which the thread cuts short first.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOMutex.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/base/LockedList.h"
#include "platform/sound/SoundOutput.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace axo {

class SoundPlayer : public AXOThread {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kPlaying = -1;
    static constexpr int32_t kNotListed = -2;
    static constexpr int32_t kNoFolder = -3;  // null, or not an existing folder
    static constexpr int32_t kAlreadyListed = -4;
    static constexpr int32_t kNoMemory = -5;
    static constexpr int32_t kTooLong = -6;
    static constexpr int32_t kNotFound = -7;
    static constexpr size_t kMaxPath = 260;

    // Plays through `output`; null: the machine's output, taken at the
    // first play.
    explicit SoundPlayer(std::shared_ptr<sound::SoundOutput> output = nullptr);
    // Ends a sound still playing and waits for the thread.
    ~SoundPlayer() override;

    // Puts a copy of `folder` in front of the list: kSuccess, kAlreadyListed
    // (moved to the front), kNoFolder, kTooLong or kNoMemory.
    int32_t addSearchPath(const char* folder);
    // Removes the first entry equal to `folder`: kSuccess, kNotListed, kNoFolder.
    int32_t removeSearchPath(const char* folder);

    // kPlaying while a sound plays that was not stopped; otherwise
    // findFile's failure; else the thread starts playing and kSuccess comes
    // back at once (kNoMemory when the first play's thread could not be
    // started).
    int32_t playOnce(const char* fileName);
    // As playOnce, played again and again until stop.
    int32_t playLoop(const char* fileName);
    bool isIdle() const { return !playing_; }
    // Returns at once: the player's thread cuts the sound short and ends on
    // its own; a play asked but not yet begun is dropped.
    void stop();

    // The first folder whose path joined with `fileName` names an existing
    // file: kSuccess, kTooLong, or kNotFound (logged "Sound File Not Found: %s").
    int32_t findFile(const char* fileName);
    // Folder and name of the last file found.
    const char* resolvedPath() const { return resolved_; }

private:
    enum class Request : std::uint8_t { kNone, kOnce, kLoop };
    int32_t play(const char* fileName, Request request);
    bool startThread();
    bool playResolved();
    // The player's thread takes the request handed over, if any; false
    // when none is left, with `playing` handed back.
    bool takeRequest(Request& request);
    void playRequested(Request request);
    static uint32_t serve(void* player);

    AXOEvent stopEvent_;   // ends the thread
    AXOEvent requested_;   // wakes it for a request
    bool threadStarted_ = false;
    // Guards the hand-over: the request, its path and the flags below as
    // play, stop and the thread change them together.
    AXOMutex handOver_;
    Request request_ = Request::kNone;
    std::filesystem::path requestPath_;  // the resolved path as the file system names it
    std::atomic<bool> playing_{false};   // a request handed over or playing
    std::atomic<bool> stopped_{false};   // the sound asked for last was stopped
    std::atomic<bool> abort_{false};     // cuts the sound playing short
    LockedList<std::string> folders_;
    char resolved_[kMaxPath + 1] = {};
    std::filesystem::path playPath_;  // the path the thread plays
    std::shared_ptr<sound::SoundOutput> output_;
};

}  // namespace axo
