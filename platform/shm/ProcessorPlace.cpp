#include "platform/shm/ProcessorPlace.h"

#include <sched.h>
#include <sys/resource.h>

namespace axo::shm {

long involuntarySwitches() {
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
    return usage.ru_nivcsw;
}

bool moveToAnotherProcessor() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return false;
    const int here = ::sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE) return false;
    cpu_set_t elsewhere = allowed;
    CPU_CLR(here, &elsewhere);
    // Leaving out the current processor makes the kernel move the thread
    // before the call returns; the mask given back includes the new one.
    const bool moved = ::sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0;
    if (moved) ::sched_setaffinity(0, sizeof allowed, &allowed);
    return moved;
}

}  // namespace axo::shm
