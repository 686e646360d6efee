#pragma once
// The platform's unbounded array: indexed from 1, a read past the end gives an
// empty value, a write past the end extends the array.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuvra::runtime {

template <class T>
class Array {
  public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}
    // Element i of items is element i + 1 of the array.
    explicit Array(std::vector<T> items) : items_(std::move(items)) {}

    // Number of elements, which is also the highest valid index.
    long UpperBound() const { return static_cast<long>(items_.size()); }

    // Reading: an index outside 1..UpperBound gives an empty value.
    T get(long index) const {
        if (index < 1 || index > UpperBound()) return T{};
        return items_[static_cast<std::size_t>(index - 1)];
    }

    // Writing: extends the array with empty values up to index. There is no
    // element before the first: index < 1 throws std::out_of_range.
    T& at(long index) {
        if (index < 1) throw std::out_of_range("array index " + std::to_string(index));
        if (index > UpperBound()) items_.resize(static_cast<std::size_t>(index));
        return items_[static_cast<std::size_t>(index - 1)];
    }

    void set(long index, T value) { at(index) = std::move(value); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
};

}  // namespace nuvra::runtime
