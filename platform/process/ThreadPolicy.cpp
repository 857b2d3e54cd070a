#include "platform/process/ThreadPolicy.h"

#include <sched.h>

namespace axo::process {

bool runAfterTheWaker() {
    // A batch thread is not let preempt on wake-up, unlike a niced one; unlike
    // an idle-class thread it is not starved on a busy processor.
    sched_param parameters{};
    return ::sched_setscheduler(0, SCHED_BATCH, &parameters) == 0;
}

}  // namespace axo::process
