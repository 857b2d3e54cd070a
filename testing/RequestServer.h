#pragma once
// For tests that put an owner and its clients side by side in one process:
// the owner's own mailbox server (started by its shared open) serves them.
// This makes sure it runs; users link hidlib.

#include <gtest/gtest.h>

#include <optional>

#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"

namespace axo::testing {

class RequestServer {
public:
    explicit RequestServer(VormelLibrary& owner) { owner.server().start(); }
};

// A fixture Base (with process(n) and openWithPanel(level, standalone)) as an
// owner at a level with one client of it, the owner's requests served.
template <class Base>
class OwnerAndClient : public Base {
protected:
    void start(int level) {
        constexpr int kShared = 0;
        VormelLibrary& owner = this->openWithPanel(level, kShared);
        ASSERT_EQ(this->process(1).open(level, kShared, 10), VORMEL_OK);
        server.emplace(owner);
    }
    void TearDown() override { server.reset(); }
    VormelLibrary& owner() { return this->process(0); }
    VormelLibrary& client() { return this->process(1); }

    std::optional<RequestServer> server;
};

}  // namespace axo::testing
