#pragma once
// A temporary AXO folder for one test: created empty, named by AXO_DIR while
// the object lives, removed with everything in it afterwards (AXO_DIR gets
// its earlier value back).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace axo::testing {

class TempAxoDir {
public:
    TempAxoDir();
    ~TempAxoDir();
    TempAxoDir(const TempAxoDir&) = delete;
    TempAxoDir& operator=(const TempAxoDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

    void write(std::string_view name, std::string_view contents) const;
    std::string read(std::string_view name) const;  // empty when missing
    bool exists(std::string_view name) const;

private:
    std::filesystem::path path_;
    std::optional<std::string> previousAxoDir_;
};

}  // namespace axo::testing
