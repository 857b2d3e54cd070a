/*
 * Builds the folders, files and links of the tree on disk, and deletes them with the object. The
 * constructor lays down only the roots; nodes, descriptors and FIFOs are added separately, and the
 * HID device's name ties a node to its descriptor.
 */
#include "testing/FakeHidrawTree.h"

#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

#include <cstdlib>

namespace axo::testing {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, std::string_view text) {
    // Making the parents here lets a descriptor be written before its node is added.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

FakeHidrawTree::FakeHidrawTree() {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/axo-hidraw-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder for the hidraw tree");
    root_ = pattern;
    fs::create_directories(dev());
    fs::create_directories(sys() / "class" / "hidraw");
}

FakeHidrawTree::~FakeHidrawTree() {
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the destructor.
    fs::remove_all(root_, ec);
}

void FakeHidrawTree::addNode(int n, const std::string& hidId, const std::string& hidName) {
    const std::string node = "hidraw" + std::to_string(n);
    const fs::path nodeDir = hidDevice(hidName) / "hidraw" / node;
    fs::create_directories(nodeDir);
    writeFile(hidDevice(hidName) / "uevent",
              "DRIVER=hid-generic\n" + (hidId.empty() ? "" : "HID_ID=" + hidId + "\n") + "HID_NAME=x\n");
    // Link targets resolve from the link's own folder: from hidName/hidraw/hidraw3, "../.." is
    // hidName.
    fs::create_directory_symlink("../..", nodeDir / "device");
    fs::create_directory_symlink(fs::relative(nodeDir, sys() / "class" / "hidraw"), sys() / "class" / "hidraw" / node);
}

void FakeHidrawTree::setDescriptor(const std::string& hidName, std::span<const std::uint8_t> descriptor) {
    writeFile(hidDevice(hidName) / "report_descriptor",
              std::string(reinterpret_cast<const char*>(descriptor.data()), descriptor.size()));
}

void FakeHidrawTree::addFifo(int n) {
    const fs::path node = dev() / ("hidraw" + std::to_string(n));
    if (::mkfifo(node.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + node.string());
}

std::string FakeHidrawTree::nodePath(int n, const char* ids) const {
    return (dev() / ("hidraw" + std::to_string(n))).string() + "?" + ids;
}

}  // namespace axo::testing
