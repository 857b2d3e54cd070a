#pragma once
// What the local runs of the item-model calls share: the item model of the
// process's level, and local runs made straight from its operations.

#include "hidcore/model/VormelDevices.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"

namespace axo {

// Runs the operation on the item model of levels 2 and 3; -400 at any other level.
template <typename Operation>
int onItemModel(VormelLibrary& library, Operation operation) {
    VormelDevices* devices = library.itemManager();
    return devices ? operation(*devices) : VORMEL_WRONG_LEVEL;
}

// The caller's output, or a scratch value of its own when the caller passed
// none. Lives as a temporary until the end of the call it is passed to.
template <typename T>
class OutputOrScratch {
public:
    explicit OutputOrScratch(T* out) : out_(out ? out : &scratch_) {}
    OutputOrScratch(const OutputOrScratch&) = delete;
    OutputOrScratch& operator=(const OutputOrScratch&) = delete;
    operator T&() { return *out_; }

private:
    T scratch_{};
    T* out_;
};

// How an argument of an item-model operation reaches it from an export:
// values as they are, an output (a reference) as the caller's pointer.
template <typename A>
struct ExportArgument {
    using Type = A;
    using Pass = A;
};
template <typename T>
struct ExportArgument<T&> {
    using Type = T*;
    using Pass = OutputOrScratch<T>;
};

// The local run of a call that is one item-model operation on the call's own
// arguments, its outputs as pointers: modelRun<&VormelDevices::getCircuitBreaker>.
template <auto Operation>
struct ModelOperation;
template <typename... Args, int (VormelDevices::*Operation)(Args...)>
struct ModelOperation<Operation> {
    static int run(VormelLibrary& library, typename ExportArgument<Args>::Type... args) {
        return onItemModel(library, [&](VormelDevices& devices) {
            return (devices.*Operation)(typename ExportArgument<Args>::Pass(args)...);
        });
    }
};
template <auto Operation>
inline constexpr auto modelRun = &ModelOperation<Operation>::run;

}  // namespace axo
