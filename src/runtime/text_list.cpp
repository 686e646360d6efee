#include "runtime/text_list.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace nuvra::runtime {

TextList::TextList(std::initializer_list<std::string_view> texts) {
    for (const auto text : texts) push_back(text);
}

TextList::Span TextList::stored(std::string_view text) {
    if (chars_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a text list holds at most 4 GiB");
    const Span span{static_cast<std::uint32_t>(chars_.size()),
                    static_cast<std::uint32_t>(text.size())};
    chars_.append(text);
    return span;
}

void TextList::push_back(std::string_view text) { spans_.push_back(stored(text)); }

void TextList::insert(std::size_t i, std::string_view text) {
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(i), stored(text));
}

void TextList::assign(std::size_t i, std::string_view text) {
    if (i >= spans_.size()) spans_.resize(i + 1);
    Span& span = spans_[i];
    if (text.size() <= span.size) {
        // In its old place: most changes are a user or password set again.
        std::memmove(chars_.data() + span.at, text.data(), text.size());
        dead_ += span.size - text.size();
        span.size = static_cast<std::uint32_t>(text.size());
        return;
    }
    dead_ += span.size;
    if (text.data() >= chars_.data() && text.data() < chars_.data() + chars_.size()) {
        const std::string copy(text);  // it lies in chars_, which may move
        span = stored(copy);
    } else {
        span = stored(text);
    }
    compact();
}

void TextList::clear() {
    chars_.clear();
    spans_.clear();
    dead_ = 0;
}

void TextList::compact() {
    if (dead_ < 4096 || dead_ < chars_.size() / 2) return;
    std::string chars;
    chars.reserve(chars_.size() - dead_);
    for (Span& span : spans_) {
        const auto at = static_cast<std::uint32_t>(chars.size());
        chars.append(chars_, span.at, span.size);
        span.at = at;
    }
    chars_ = std::move(chars);
    dead_ = 0;
}

bool TextList::operator==(const TextList& other) const {
    return std::ranges::equal(*this, other);
}

}  // namespace nuvra::runtime
