#pragma once
// One list of a node's links (its sources, loads or failure bindings),
// addressed by 1-based positions as the device core's lists are. The
// network belongs to the simulator's thread alone, and the flight loop walks
// it many times per pass: the list takes no lock and reaches a position at
// once instead of walking to it.

#include <cstddef>
#include <new>
#include <vector>

namespace axo {

template <typename T>
class ElecLinks {
public:
    // The new count; the old count when no room could be had.
    int append(T value) {
        try {
            values_.push_back(value);
        } catch (const std::bad_alloc&) {}
        return count();
    }
    // The value at position; T{} outside 1 to count().
    T getAt(int position) const {
        return position >= 1 && position <= count() ? values_[static_cast<std::size_t>(position - 1)] : T{};
    }
    // Unlinks the value at position: the value; T{} outside 1 to count().
    T removeAt(int position) {
        const T value = getAt(position);
        if (position >= 1 && position <= count()) values_.erase(values_.begin() + (position - 1));
        return value;
    }
    int count() const { return static_cast<int>(values_.size()); }
    bool isEmpty() const { return values_.empty(); }
    void clear() { values_.clear(); }

private:
    std::vector<T> values_;
};

}  // namespace axo
