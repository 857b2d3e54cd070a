#pragma once
// The newest entries of a history that a long run would otherwise grow
// without bound: at least `keep` of them stay (all while fewer came), and
// the oldest are dropped in one step once twice that many are held, so
// that each append stays cheap. Entries keep their numbers: the first ever
// appended is 0, and total() counts the dropped ones too.

#include <cstddef>
#include <utility>
#include <vector>

namespace axo {

template <typename T>
class BoundedTail {
public:
    explicit BoundedTail(std::size_t keep) : keep_(keep == 0 ? 1 : keep) {}

    void append(T value) {
        if (entries_.size() >= 2 * keep_) {
            const std::size_t drop = entries_.size() - keep_ + 1;
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
            dropped_ += drop;
        }
        entries_.push_back(std::move(value));
    }

    // The kept entries, oldest first.
    const std::vector<T>& entries() const { return entries_; }
    // The kept entries from the one numbered `first` on (from the oldest
    // kept when it was dropped).
    std::vector<T> from(std::size_t first) const {
        const std::size_t start = first > dropped_ ? first - dropped_ : 0;
        if (start >= entries_.size()) return {};
        return {entries_.begin() + static_cast<std::ptrdiff_t>(start), entries_.end()};
    }
    std::size_t total() const { return dropped_ + entries_.size(); }
    void clear() {
        entries_.clear();
        dropped_ = 0;
    }

private:
    std::size_t keep_;
    std::size_t dropped_ = 0;
    std::vector<T> entries_;
};

}  // namespace axo
