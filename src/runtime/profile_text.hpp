#pragma once
// The text of a profile (INI) file held as its lines, each with its own line
// ending, so that an edit changes one entry and leaves every other byte alone.
// Reads as Windows does: the first section of a name, in it the first key of
// a name, a value without the blanks and one pair of quotes around it; files
// in UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nuvra::runtime {

class ProfileText {
  public:
    // Larger files are not read, nor written to this size: a file's text and
    // its lines must stay addressable in 32 bits.
    static constexpr std::size_t kMaxBytes = std::size_t{512} << 20;

    // bytes: at most kMaxBytes.
    explicit ProfileText(std::string bytes);

    // The value of section/key; nullopt when either is missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Each entry of section in file order: the key as written, without the
    // blanks around it, and the value as get reads it. A key written twice
    // comes twice; get reads the first. Stops where each returns false.
    void section(std::string_view section,
                 const std::function<bool(std::string_view key, std::string_view value)>& each)
        const;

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

    // Gives the file in its own encoding to sink, piece by piece; false as
    // soon as sink does.
    bool write(const std::function<bool(std::string_view bytes)>& sink) const;

  private:
    // A line is a stretch of text_: a file of many thousand lines is held in
    // one piece, not in a string per line, and each line takes 8 bytes.
    struct Line {
        std::uint32_t start = 0;
        std::uint32_t size : 30 = 0;
        std::uint32_t eol : 2 = 0;  // index into kEols
    };
    struct Range {
        std::size_t header, end;  // header line and one past the section's last line
    };
    enum class Encoding { utf8, utf16le, utf16be };

    std::string_view text(const Line& line) const { return {text_.data() + line.start, line.size}; }
    std::string_view text(std::size_t i) const { return text(lines_[i]); }
    void split(std::string text);
    // Appends a line's text to text_ (which it must not lie in).
    Line stored(std::string_view text, std::uint32_t eol);
    // Lays text_ out afresh when edits have left it mostly unused. Moves no line.
    void compact();
    // Gives line at a new value; false when it has it already.
    bool replace_value(std::size_t at, std::string_view value);
    std::string joined() const;

    std::optional<Range> find_section(std::string_view section) const;
    std::optional<std::size_t> find_key(const Range& range, std::string_view key) const;
    void index_sections() const;

    Encoding encoding_ = Encoding::utf8;
    std::string bom_;
    std::string odd_byte_;  // a UTF-16 file's odd last byte, kept as it was
    // The file as read, then every line set or added since, each appended; a
    // line left behind by an edit stays until the text is compacted.
    std::string text_;
    std::size_t dead_ = 0;  // bytes of text_ that no line uses any more
    std::vector<Line> lines_;
    std::uint32_t eol_ = 1;  // style for lines this class adds

    // Lookups in large files: the first header line of each section name
    // (lower case), and per section header the first line of each key name.
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, Range> sections_;
    mutable std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keys_;
};

}  // namespace nuvra::runtime
