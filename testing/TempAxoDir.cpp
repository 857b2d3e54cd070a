/*
 * Creates a uniquely named folder, points AXO_DIR at it and undoes both on destruction. The
 * variable belongs to the whole process, so objects that overlap must end in reverse order.
 */
#include "testing/TempAxoDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace axo::testing {

namespace fs = std::filesystem;

TempAxoDir::TempAxoDir() {
    // mkdtemp replaces the six X in place, so the string must be writable.
    std::string pattern = (fs::temp_directory_path() / "axo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("TempAxoDir: mkdtemp failed");
    path_ = pattern;
    // Copied before setenv, which may invalidate getenv's pointer; an unset variable stays
    // nullopt.
    if (const char* previous = std::getenv("AXO_DIR")) previousAxoDir_ = previous;
    ::setenv("AXO_DIR", path_.c_str(), 1);
}

TempAxoDir::~TempAxoDir() {
    if (previousAxoDir_)
        ::setenv("AXO_DIR", previousAxoDir_->c_str(), 1);
    else
        ::unsetenv("AXO_DIR");
    std::error_code ignored;
    // With the error code, a failed removal does not throw out of the destructor.
    fs::remove_all(path_, ignored);
}

void TempAxoDir::write(std::string_view name, std::string_view contents) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string TempAxoDir::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool TempAxoDir::exists(std::string_view name) const { return fs::exists(file(name)); }

}  // namespace axo::testing
