#pragma once
// The text of a profile (INI) file held as its lines, each with its own line
// ending, so that an edit changes one entry and leaves every other byte alone.
// Reads as Windows does: the first section of a name, in it the first key of
// a name, a value without the blanks and one pair of quotes around it; files
// in UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nuvra::runtime {

class ProfileText {
  public:
    explicit ProfileText(std::string_view bytes);

    // The value of section/key; nullopt when either is missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Every entry get would find in section, by key name in lower case.
    std::unordered_map<std::string, std::string> section(std::string_view section) const;

    // Whether set would take the entry at all: names and values that would
    // break the file's structure, such as a line break in a value, are not.
    static bool acceptable(std::string_view section, std::string_view key, std::string_view value);

    enum class Edit { refused, unchanged, changed };
    // Sets section/key where get would find it, appending the key to its
    // section or a new section to the end. Refused (and nothing changed) for
    // an entry that is not acceptable or cannot be held in the file's
    // encoding. Unchanged when the value is there already.
    Edit set(std::string_view section, std::string_view key, std::string_view value);

    // The file in its own encoding.
    std::string bytes() const;

  private:
    struct Line {
        std::string text;  // without its ending
        std::string eol;   // "\r\n", "\n", "\r" or "" for a last line without one
    };
    struct Range {
        std::size_t header, end;  // header line and one past the section's last line
    };
    enum class Encoding { utf8, utf16le, utf16be };

    std::optional<Range> find_section(std::string_view section) const;
    std::optional<std::size_t> find_key(const Range& range, std::string_view key) const;
    void index_sections() const;
    void ensure_last_line_ends();
    void insert_line(std::size_t at, std::string text);

    Encoding encoding_ = Encoding::utf8;
    std::string bom_;
    std::string odd_byte_;  // a UTF-16 file's odd last byte, kept as it was
    std::vector<Line> lines_;
    std::string eol_ = "\n";  // style for lines this class adds

    // Lookups in large files: the first header line of each section name
    // (lower case), and per section header the first line of each key name.
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, Range> sections_;
    mutable std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keys_;
};

}  // namespace nuvra::runtime
