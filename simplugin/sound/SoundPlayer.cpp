#include "simplugin/sound/SoundPlayer.h"

#include "hidcore/base/AXODebug.h"
#include "platform/paths/Paths.h"

#include <cstring>
#include <new>
#include <system_error>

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

// `playing` is claimed here, before the request is handed over, so that a
// second request right after this one is refused; the thread hands it back
// only once it is done with the path and waits again.
int32_t SoundPlayer::play(const char* fileName, Request request) {
    bool idle = false;
    if (!playing_.compare_exchange_strong(idle, true)) return kPlaying;
    const int32_t found = findFile(fileName);
    if (found != kSuccess || !startThread()) {
        playing_ = false;
        return found != kSuccess ? found : kNoMemory;
    }
    abort_ = false;
    playPath_ = paths::nativePath(resolved_);
    request_ = request;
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
    abort_ = true;
}

bool SoundPlayer::playResolved() {
    if (!output_) output_ = sound::defaultOutput();
    return output_->play(playPath_, abort_);
}

// A file that does not play ends a loop rather than spinning on it.
void SoundPlayer::playRequested() {
    const Request request = request_.exchange(Request::kNone);
    if (request == Request::kOnce && !abort_) playResolved();
    while (request == Request::kLoop && !abort_) {
        if (!playResolved()) break;
    }
}

// The player's thread: one request per wake, until the stop event is set.
uint32_t SoundPlayer::serve(void* argument) {
    SoundPlayer* player = static_cast<SoundPlayer*>(argument);
    for (;;) {
        player->requested_.wait(AXOEvent::kWaitForever);
        if (player->stopEvent_.wait(0) == AXOEvent::kSignalled) return 0;
        player->playRequested();
        player->playing_ = false;
    }
}

}  // namespace axo
