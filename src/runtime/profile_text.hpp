#pragma once
// The text of a profile (INI) file held as its lines, each with its own line
// ending, so that an edit changes one entry and leaves every other byte alone.
// Reads as Windows does: the first section of a name, in it the first key of
// a name, a value without the blanks and one pair of quotes around it; files
// in UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/kept_text.hpp"

namespace nuvra::runtime {

class MappedFile;

// Read as it is, a file is not split into lines at all: the sections are
// found by their headers and read line by line where asked, so reading a few
// entries of a large file costs a search, not a copy and an index of every
// line. The first edit that changes something lays the lines out.
class ProfileText {
  public:
    // Larger files are not read, nor written to this size: a file's text and
    // its lines must stay addressable in 32 bits.
    static constexpr std::size_t kMaxBytes = std::size_t{512} << 20;

    // bytes: at most kMaxBytes.
    explicit ProfileText(std::string bytes);
    // The file's bytes as mapped, kept for as long as this text is.
    explicit ProfileText(std::shared_ptr<const MappedFile> file);

    // The value of section/key; nullopt when either is missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Each entry of section in file order: the key as written, without the
    // blanks around it, and the value as get reads it. A key written twice
    // comes twice; get reads the first. Stops where each returns false.
    void section(
        std::string_view section,
        const std::function<bool(std::string_view key, std::string_view value)>& each) const;

    // Whether set would take the entry at all: names and values that would
    // break the file's structure, such as a line break in a value, are not.
    static bool acceptable(std::string_view section, std::string_view key, std::string_view value);

    enum class Edit { refused, unchanged, changed };
    // Sets section/key where get would find it, appending the key to its
    // section or a new section to the end. Refused (and nothing changed) for
    // an entry that is not acceptable or cannot be held in the file's
    // encoding. Unchanged when the value is there already.
    Edit set(std::string_view section, std::string_view key, std::string_view value);
    // Sets each entry in turn as set does, in one pass however many are new:
    // all of them, or none when one is refused.
    struct Setting {
        std::string_view section, key, value;
    };
    Edit set(const std::vector<Setting>& settings);

    // The text the values of the file as read lie in (those of entries set
    // since lie elsewhere), and what keeps it there.
    KeptText kept() const { return {owner_, base_}; }

    // Gives the file in its own encoding to sink, piece by piece; false as
    // soon as sink does.
    bool write(const std::function<bool(std::string_view bytes)>& sink) const;

  private:
    // A line is a stretch of the file as read or of added_ (from base_.size()
    // on): a file of many thousand lines is held in one piece, not in a
    // string per line, and each line takes 8 bytes.
    struct Line {
        std::uint32_t start = 0;
        std::uint32_t size : 30 = 0;
        std::uint32_t eol : 2 = 0;  // index into kEols
    };
    // A section: while the text is as read, byte offsets of its header line
    // and of its end; once laid out in lines, line numbers.
    struct Range {
        std::size_t header, end;
    };
    // A section header found in the text as read.
    struct Head {
        std::uint32_t line, name, name_size;  // offsets into base_
    };
    enum class Encoding { utf8, utf16le, utf16be };

    explicit ProfileText(std::shared_ptr<const std::string> bytes);
    ProfileText(std::shared_ptr<const void> owner, std::string_view bytes);

    std::string_view bytes(std::size_t start, std::size_t size) const;
    std::string_view text(const Line& line) const { return bytes(line.start, line.size); }
    std::string_view text(std::size_t i) const { return text(lines_[i]); }

    // The text as read.
    std::optional<Range> find_head(std::string_view lower_name) const;
    // Finds one more header; false at the end of the text.
    bool find_next_head() const;
    std::size_t next_head_end(std::size_t head) const;
    // Calls each for the lines of base_ in [from, to) until it returns false.
    template <class Each>
    void each_line(std::size_t from, std::size_t to, Each&& each) const;
    std::optional<std::string_view> read_line_of(const Range& range,
                                                 std::string_view lower_key) const;

    // The text laid out in lines.
    void lay_out();
    void split();
    // Appends a line's text, given in parts, to added_.
    Line stored(std::initializer_list<std::string_view> parts, std::uint32_t eol);
    // The ending (an index into kEols) of the line of base_ that ends at end.
    std::uint32_t ending_at(std::size_t end) const;
    // Lays the text out afresh when edits have left it mostly unused. Moves no line.
    void compact();
    // Gives line at a new value; false when it has it already.
    bool replace_value(std::size_t at, std::string_view value);
    std::string joined() const;
    std::optional<Range> find_section(std::string_view section) const;
    std::optional<std::size_t> find_key(const Range& range, std::string_view key) const;
    // The line of section/key, as read or laid out.
    std::optional<std::string_view> line_of(std::string_view section, std::string_view key) const;
    void index_sections() const;

    Encoding encoding_ = Encoding::utf8;
    std::string bom_;
    std::string odd_byte_;               // a UTF-16 file's odd last byte, kept as it was
    std::shared_ptr<const void> owner_;  // what base_ lies in
    std::string_view base_;              // the file as read, in UTF-8 without a byte-order mark
    std::string added_;                  // every line set or added since
    std::size_t dead_ = 0;               // bytes that no line uses any more
    bool laid_out_ = false;
    std::vector<Line> lines_;
    std::uint32_t eol_ = 1;  // style for lines this class adds

    // The headers of the text as read, found as far as a search needed.
    mutable std::vector<Head> heads_;
    mutable std::size_t searched_ = 0;  // where the search for headers goes on
    // Lookups in large files laid out in lines: the first header line of each
    // section name (lower case), and per section header the first line of
    // each key name.
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, Range> sections_;
    mutable std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keys_;
};

}  // namespace nuvra::runtime
