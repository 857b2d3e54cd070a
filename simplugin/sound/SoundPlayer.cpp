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

int32_t SoundPlayer::playOnce(const char* fileName) { return play(fileName, playOnceRoutine); }

int32_t SoundPlayer::playLoop(const char* fileName) { return play(fileName, loopRoutine); }

// `playing` is claimed here, before the thread starts, so that a second
// request right after this one is refused rather than started on the same
// thread object.
int32_t SoundPlayer::play(const char* fileName, AXOThreadRoutine routine) {
    bool idle = false;
    if (!playing_.compare_exchange_strong(idle, true)) return kPlaying;
    const int32_t found = findFile(fileName);
    if (found != kSuccess) {
        playing_ = false;
        return found;
    }
    AXOThread::stop();  // the earlier thread has finished: collect it
    abort_ = false;
    stopEvent_.init(0);
    playPath_ = paths::nativePath(resolved_);
    if (start(routine, this, &stopEvent_) != kStarted) {
        playing_ = false;
        return kNoMemory;
    }
    return kSuccess;
}

// Returns at once: the player's thread cuts the sound short and ends on
// its own; the next play collects it.
void SoundPlayer::stop() {
    if (!playing_) return;
    abort_ = true;
    stopEvent_.set();
}

bool SoundPlayer::playResolved() {
    if (!output_) output_ = sound::defaultOutput();
    return output_->play(playPath_, abort_);
}

uint32_t SoundPlayer::playOnceRoutine(void* argument) {
    SoundPlayer* player = static_cast<SoundPlayer*>(argument);
    if (player->stopEvent_.wait(0) != AXOEvent::kSignalled) player->playResolved();
    player->playing_ = false;
    return 0;
}

// A file that does not play ends the loop rather than spinning on it.
uint32_t SoundPlayer::loopRoutine(void* argument) {
    SoundPlayer* player = static_cast<SoundPlayer*>(argument);
    while (player->stopEvent_.wait(0) != AXOEvent::kSignalled && !player->abort_) {
        if (!player->playResolved()) break;
    }
    player->playing_ = false;
    return 0;
}

}  // namespace axo
