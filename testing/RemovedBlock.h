#pragma once
// A block name that is gone from the system once the object goes, even when
// the processes that used the block were killed. Declare it before every
// mapping and child process of the block, so that it goes after them.
// Users link platform_shm.

#include <string>

#include "platform/shm/SharedMemory.h"

namespace axo::testing {

class RemovedBlock {
public:
    explicit RemovedBlock(std::string name) : name_(std::move(name)) {}
    ~RemovedBlock() { shm::removeBlock(name_); }
    RemovedBlock(const RemovedBlock&) = delete;
    RemovedBlock& operator=(const RemovedBlock&) = delete;

private:
    std::string name_;
};

}  // namespace axo::testing
