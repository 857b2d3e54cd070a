/*
 * Asks the dynamic loader which loaded image holds an address, and takes the program's own path
 * from the /proc/self/exe link.
 */
#include "platform/version/OwnFile.h"

#include <dlfcn.h>
#include <link.h>
#include <system_error>

namespace axo::version {

std::filesystem::path ownExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::filesystem::path fileContaining(const void* address) {
    Dl_info info{};
    link_map* image = nullptr;
    // dladdr1 returns 0 if no image matches; RTLD_DL_LINKMAP makes it fill in `image`.
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&image), RTLD_DL_LINKMAP) == 0 ||
        !image)
        return {};
    // The program's own image is the one without a name.
    if (!image->l_name || image->l_name[0] == '\0') return ownExecutable();
    return image->l_name;
}

}  // namespace axo::version
