#pragma once
// The platform's unbounded array of text (as runtime::Array) over a compact
// TextList: indexed from 1, a read outside gives "", a write past the end
// extends it, and there is no element before the first.
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/text_list.hpp"

namespace nuvra::runtime {

class TextArray {
  public:
    TextArray() = default;
    explicit TextArray(TextList items) : items_(std::move(items)) {}

    long UpperBound() const { return static_cast<long>(items_.size()); }
    std::string get(long index) const { return std::string(view(index)); }
    // Valid until the array is next changed.
    std::string_view view(long index) const {
        return index < 1 || index > UpperBound() ? std::string_view()
                                                 : items_[static_cast<std::size_t>(index - 1)];
    }
    // What the texts read from a file lie in, as TextList::kept.
    const KeptText& kept() const { return items_.kept(); }
    void set(long index, std::string_view value) {
        if (index < 1) throw std::out_of_range("array index " + std::to_string(index));
        items_.assign(static_cast<std::size_t>(index - 1), value);
    }

  private:
    TextList items_;
};

}  // namespace nuvra::runtime
