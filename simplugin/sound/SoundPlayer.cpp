#include "simplugin/sound/SoundPlayer.h"

#include "hidcore/base/AXODebug.h"
#include "platform/paths/Paths.h"

#include <cstring>
#include <new>
#include <system_error>
#include <utility>

namespace axo {

namespace {

bool isFolder(const char* path) {
    std::error_code error;
    return std::filesystem::is_directory(paths::nativePath(path), error);
}

// Regular files only: a FIFO or a device would block the player's open.
bool isFile(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(paths::nativePath(path), error);
}

}  // namespace

SoundPlayer::SoundPlayer(std::shared_ptr<sound::SoundOutput> output) : output_(std::move(output)) {}

SoundPlayer::~SoundPlayer() {
    {
        AXOLock lock(handOver_);
        request_ = Request::kNone;
    }
    abort_ = true;
    stopEvent_.set();  // seen by the thread once woken
    requested_.set();
    AXOThread::stop();
}

int32_t SoundPlayer::addSearchPath(const char* folder) {
    if (!folder) return kNoFolder;
    if (::strnlen(folder, kMaxPath + 1) > kMaxPath) return kTooLong;
    if (!isFolder(folder)) return kNoFolder;
    try {
        std::string copy(folder);
        const int listed = folders_.find(copy);
        if (listed) folders_.removeAt(listed);
        if (!folders_.pushFront(std::move(copy))) return kNoMemory;
        return listed ? kAlreadyListed : kSuccess;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

int32_t SoundPlayer::removeSearchPath(const char* folder) {
    if (!folder) return kNoFolder;
    const int listed = folders_.find(folder);
    if (!listed) return kNotListed;
    folders_.removeAt(listed);
    return kSuccess;
}

int32_t SoundPlayer::findFile(const char* fileName) {
    const char* name = fileName ? fileName : "";
    const size_t nameLength = ::strnlen(name, kMaxPath + 1);
    for (int position = 1; position <= folders_.count(); ++position) {
        const std::string folder = folders_.getAt(position);
        if (folder.size() + nameLength > kMaxPath) return kTooLong;
        std::memcpy(resolved_, folder.data(), folder.size());
        std::memcpy(resolved_ + folder.size(), name, nameLength);
        resolved_[folder.size() + nameLength] = '\0';
        if (isFile(resolved_)) return kSuccess;
    }
    debugMessage("Sound File Not Found: %s", name);
    return kNotFound;
}

int32_t SoundPlayer::playOnce(const char* fileName) { return play(fileName, Request::kOnce); }

int32_t SoundPlayer::playLoop(const char* fileName) { return play(fileName, Request::kLoop); }

// `playing` is claimed with the request, so that a second request right
// after this one is refused; the thread hands it back only once no request
// is left. A stopped sound the thread still cuts short is no refusal: the
// request waits for the thread, which takes it next.
int32_t SoundPlayer::play(const char* fileName, Request request) {
    if (playing_ && !stopped_) return kPlaying;
    const int32_t found = findFile(fileName);
    if (found != kSuccess) return found;
    if (!startThread()) return kNoMemory;
    {
        AXOLock lock(handOver_);
        requestPath_ = paths::nativePath(resolved_);
        request_ = request;
        stopped_ = false;
        playing_ = true;
    }
    requested_.set();
    return kSuccess;
}

bool SoundPlayer::startThread() {
    if (threadStarted_) return true;
    stopEvent_.init(0);
    requested_.init(0);
    threadStarted_ = start(serve, this, &stopEvent_) == kStarted;
    return threadStarted_;
}

// Returns at once: the player's thread cuts the sound short and waits for
// the next request.
void SoundPlayer::stop() {
    if (!playing_) return;
    AXOLock lock(handOver_);
    request_ = Request::kNone;
    stopped_ = true;
    abort_ = true;
}

bool SoundPlayer::playResolved() {
    if (!output_) output_ = sound::defaultOutput();
    return output_->play(playPath_, abort_);
}

bool SoundPlayer::takeRequest(Request& request) {
    AXOLock lock(handOver_);
    request = std::exchange(request_, Request::kNone);
    if (request == Request::kNone) {
        playing_ = false;
        return false;
    }
    playPath_ = requestPath_;
    abort_ = false;
    return true;
}

// A file that does not play ends a loop rather than spinning on it.
void SoundPlayer::playRequested(Request request) {
    if (request == Request::kOnce && !abort_) playResolved();
    while (request == Request::kLoop && !abort_) {
        if (!playResolved()) break;
    }
}

// The player's thread: on each wake the requests handed over, the one that
// replaced a stopped sound too, until the stop event is set.
uint32_t SoundPlayer::serve(void* argument) {
    SoundPlayer* player = static_cast<SoundPlayer*>(argument);
    for (;;) {
        player->requested_.wait(AXOEvent::kWaitForever);
        if (player->stopEvent_.wait(0) == AXOEvent::kSignalled) return 0;
        for (Request request; player->takeRequest(request);) player->playRequested(request);
    }
}

}  // namespace axo
