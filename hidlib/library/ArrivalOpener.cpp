#include "hidlib/library/ArrivalOpener.h"

#include <chrono>

#include "hidcore/device/HidIOMgr.h"

namespace axo {

namespace {

// Arrivals come seldom, and a panel's open takes longer than this look.
constexpr std::chrono::milliseconds kLook{20};

}  // namespace

void ArrivalOpener::start(HidIOMgr& manager) {
    if (thread_.joinable()) return;
    reader_ = manager.addNewsReader();
    if (reader_ < 0) return;
    manager_ = &manager;
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void ArrivalOpener::stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
    manager_->dropNewsReader(reader_);
    manager_ = nullptr;
    reader_ = -1;
}

void ArrivalOpener::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        lock.unlock();
        openWaitingArrivals();
        lock.lock();
        wake_.wait_for(lock, stop, kLook, [] { return false; });
    }
}

// Removals are taken only so that they do not pile up: a slot freed is the
// manager's own business.
void ArrivalOpener::openWaitingArrivals() {
    int vendorId = 0, productId = 0, instance = 0, slot = -1;
    while (manager_->checkForDeviceRemoval(slot, reader_)) {
    }
    while (manager_->checkForDeviceEnumeration(vendorId, productId, instance, reader_))
        manager_->addDevice(vendorId, productId, instance);
}

}  // namespace axo
