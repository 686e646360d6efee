#pragma once
// A list of texts held in one buffer: a long list (thousands of remembered
// instances, a drop-down's items) costs its characters and 8 bytes a text,
// not a string object and an allocation each. Texts read from a file may stay
// where the file's text is kept instead (assign with a KeptText).
//
// Promises: element i reads as it was last set; setting one moves no other.
// A kept text of 2 GiB or more is copied from, never referred to.
// Refuses: more than 2 GiB of text of its own (std::length_error).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/kept_text.hpp"

namespace nuvra::runtime {

class TextList {
  public:
    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts);

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.size() == 0; }
    // Valid until the list is next changed.
    std::string_view operator[](std::size_t i) const {
        const Span span = spans_[i];
        return {span.at & kKept ? kept_.text.data() + (span.at & ~kKept) : chars_.data() + span.at,
                span.size};
    }

    void push_back(std::string_view text);
    // Puts text before element i (at the end for i == size()).
    void insert(std::size_t i, std::string_view text);
    // Sets element i, extending the list with empty texts up to it.
    void assign(std::size_t i, std::string_view text);
    // The same two; where text lies in kept, the list refers to it there and
    // holds kept's owner. A list refers to one kept text: where it holds
    // another already, text is copied.
    void insert(std::size_t i, std::string_view text, const KeptText& kept);
    void assign(std::size_t i, std::string_view text, const KeptText& kept);
    // The kept text this list refers to; empty when it refers to none.
    const KeptText& kept() const { return kept_; }
    void reserve(std::size_t count) { spans_.reserve(count); }
    // Drops the texts from n on, or adds empty ones up to n.
    void resize(std::size_t n) { spans_.resize(n); }
    void clear();

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const TextList* list, std::size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() { return ++i_, *this; }
        const_iterator operator++(int) { return {list_, i_++}; }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }
        difference_type operator-(const const_iterator& other) const {
            return static_cast<difference_type>(i_) - static_cast<difference_type>(other.i_);
        }

      private:
        const TextList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, spans_.size()}; }

  private:
    struct Span {
        std::uint32_t at = 0, size = 0;  // at with kKept: an offset into kept_.text
    };
    static constexpr std::uint32_t kKept = std::uint32_t{1} << 31;
    // Grows in place where it can: the system moves a large block's pages
    // instead of copying them into fresh ones, which a list filled from a
    // file of thousands of entries would otherwise touch twice.
    template <class T>
    class Growing {
      public:
        Growing() = default;
        Growing(const Growing& other) { *this = other; }
        Growing(Growing&& other) noexcept { swap(other); }
        Growing& operator=(const Growing& other);
        Growing& operator=(Growing&& other) noexcept {
            Growing(std::move(other)).swap(*this);
            return *this;
        }
        ~Growing() { std::free(data_); }
        void swap(Growing& other) noexcept {
            std::swap(data_, other.data_);
            std::swap(size_, other.size_);
            std::swap(capacity_, other.capacity_);
        }
        T* data() { return data_; }
        const T* data() const { return data_; }
        std::size_t size() const { return size_; }
        T& operator[](std::size_t i) { return data_[i]; }
        const T& operator[](std::size_t i) const { return data_[i]; }
        void reserve(std::size_t n);
        // New elements are zero: an empty text, no characters.
        void resize(std::size_t n);
        void append(const T* items, std::size_t n);
        void insert(std::size_t at, const T& item);
        void clear() { size_ = 0; }

      private:
        T* data_ = nullptr;
        std::size_t size_ = 0, capacity_ = 0;
    };

    Span stored(std::string_view text);
    // Text's place in kept, which the list then refers to; nullopt where the
    // text lies elsewhere or the list refers to another kept text.
    std::optional<Span> referred(std::string_view text, const KeptText& kept);
    void compact();

    Growing<char> chars_;
    Growing<Span> spans_;
    std::size_t dead_ = 0;  // characters no element uses any more
    KeptText kept_;  // what elements marked kKept lie in
};

}  // namespace nuvra::runtime
