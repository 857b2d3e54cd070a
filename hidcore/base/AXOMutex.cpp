#include "hidcore/base/AXOMutex.h"

namespace axo {

void AXOMutex::lock(const char* /*file*/, int /*line*/) { mutex_.lock(); }

int AXOMutex::unlock(const char* /*file*/, int /*line*/) {
    mutex_.unlock();
    return 0;
}

}  // namespace axo
