/*
 * Implements TextList's storage: each text it owns is appended to one character buffer, and an
 * element is a span into that buffer or, with the kKept bit set, into the one KeptText the list
 * refers to. An overwrite reuses its span's place when the new text fits and otherwise appends,
 * counting the bytes left behind in dead_; compact rewrites the buffer once these dominate.
 */
#include "runtime/text_list.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace nuvra::runtime {

template <class T>
TextList::Growing<T>& TextList::Growing<T>::operator=(const Growing& other) {
    if (this == &other) return *this;
    clear();
    append(other.data_, other.size_);
    return *this;
}

template <class T>
void TextList::Growing<T>::reserve(std::size_t n) {
    if (n <= capacity_) return;
    // realloc lets a large block grow in place; the buffers hold only chars and Spans, which are
    // trivially copyable, so moving their bytes is enough.
    void* grown = std::realloc(data_, n * sizeof(T));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = n;
}

template <class T>
void TextList::Growing<T>::resize(std::size_t n) {
    if (n > capacity_) reserve(std::max(n, capacity_ * 2));
    if (n > size_) std::memset(static_cast<void*>(data_ + size_), 0, (n - size_) * sizeof(T));
    size_ = n;
}

template <class T>
void TextList::Growing<T>::append(const T* items, std::size_t n) {
    if (n == 0) return;
    // Capacity at least doubles, and a first append reserves more than 64 bytes' worth, so
    // repeated appends stay amortised constant.
    if (size_ + n > capacity_) reserve(std::max({size_ + n, capacity_ * 2, 64 / sizeof(T) + 1}));
    std::memcpy(static_cast<void*>(data_ + size_), items, n * sizeof(T));
    size_ += n;
}

template <class T>
void TextList::Growing<T>::insert(std::size_t at, const T& item) {
    // item is copied first because it may lie in this buffer, which resize may move.
    const T copy = item;
    resize(size_ + 1);
    std::memmove(static_cast<void*>(data_ + at + 1), data_ + at, (size_ - 1 - at) * sizeof(T));
    data_[at] = copy;
}

template class TextList::Growing<char>;
template class TextList::Growing<TextList::Span>;

TextList::TextList(std::initializer_list<std::string_view> texts) {
    for (const auto text : texts) push_back(text);
}

TextList::Span TextList::stored(std::string_view text) {
    // Offsets stay below kKept (2^31) so that the top bit stays free to mark kept spans.
    if (chars_.size() + text.size() >= kKept)
        throw std::length_error("a text list holds at most 2 GiB of its own");
    const Span span{static_cast<std::uint32_t>(chars_.size()),
                    static_cast<std::uint32_t>(text.size())};
    chars_.append(text.data(), text.size());
    return span;
}

void TextList::push_back(std::string_view text) {
    const Span span = stored(text);
    spans_.append(&span, 1);
}

void TextList::insert(std::size_t i, std::string_view text) { spans_.insert(i, stored(text)); }

void TextList::insert(std::size_t i, std::string_view text, const KeptText& kept) {
    if (const auto span = referred(text, kept))
        spans_.insert(i, *span);
    else
        insert(i, text);
}

void TextList::assign(std::size_t i, std::string_view text, const KeptText& kept) {
    const auto span = referred(text, kept);
    if (!span) return assign(i, text);
    if (i == spans_.size()) return spans_.append(&*span, 1);
    if (i > spans_.size()) spans_.resize(i + 1);
    // Only a text of the list's own leaves dead bytes behind; a kept span's text was never in
    // chars_.
    if (!(spans_[i].at & kKept)) dead_ += spans_[i].size;
    spans_[i] = *span;
}

std::optional<TextList::Span> TextList::referred(std::string_view text, const KeptText& kept) {
    if (!kept.holds(text) || kept.text.size() >= kKept) return std::nullopt;
    // The first kept text offered becomes the list's only one; after that, text is referred to
    // only within the same owner and the same text.
    if (!kept_.owner) kept_ = kept;
    if (kept_.owner != kept.owner || kept_.text.data() != kept.text.data()) return std::nullopt;
    return Span{static_cast<std::uint32_t>(text.data() - kept_.text.data()) | kKept,
                static_cast<std::uint32_t>(text.size())};
}

void TextList::assign(std::size_t i, std::string_view text) {
    if (i >= spans_.size()) spans_.resize(i + 1);
    // A kept span is reset to empty first so that the fitting branch below never writes into the
    // kept text.
    if (spans_[i].at & kKept) spans_[i] = {};  // its text is the kept one's, not to overwrite
    if (text.size() <= spans_[i].size) {
        // In its old place: most changes are a user or password set again.
        Span& span = spans_[i];
        if (!text.empty()) std::memmove(chars_.data() + span.at, text.data(), text.size());
        dead_ += span.size - text.size();
        span.size = static_cast<std::uint32_t>(text.size());
        return;
    }
    dead_ += spans_[i].size;
    const char* const begin = chars_.data();
    if (text.data() >= begin && text.data() < begin + chars_.size()) {
        const std::string copy(text);  // it lies in chars_, which may move
        spans_[i] = stored(copy);
    } else {
        spans_[i] = stored(text);
    }
    compact();
}

void TextList::clear() {
    chars_.clear();
    spans_.clear();
    dead_ = 0;
    kept_ = {};
}

void TextList::compact() {
    // Rewrites only when at least 4096 bytes and at least half the buffer are unused: 3000 dead of
    // 4000 waits, while 5000 dead of 8000 compacts.
    if (dead_ < 4096 || dead_ < chars_.size() / 2) return;
    Growing<char> chars;
    chars.reserve(chars_.size() - dead_);
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        Span& span = spans_[i];
        if (span.at & kKept) continue;
        const auto at = static_cast<std::uint32_t>(chars.size());
        chars.append(chars_.data() + span.at, span.size);
        span.at = at;
    }
    chars_ = std::move(chars);
    dead_ = 0;
}

}  // namespace nuvra::runtime
