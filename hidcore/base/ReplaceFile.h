#pragma once
// Replacing a file whole: the new version is written beside it and renamed
// over it, so readers (and a crash half-way) see either the old file or the
// new one, never a mixture or a stale tail of the old content.

#include <filesystem>
#include <functional>
#include <string_view>

namespace axo {

// Calls writeTemporary with a fresh path in the file's folder; when it
// returns true the temporary file takes the old file's permissions and its
// place. False when anything fails; the old file is then untouched.
bool replaceFile(const std::filesystem::path& path,
                 const std::function<bool(const std::filesystem::path& temporary)>& writeTemporary);

bool replaceFileContents(const std::filesystem::path& path, std::string_view contents);

// Renames `from` to `to` unless `to` exists: an earlier file of that name is
// never replaced. False when `to` exists or the move fails.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace axo
