#pragma once
// The text of a profile (INI) file held as its lines, each with its own line
// ending, so that an edit changes one entry and leaves every other byte alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::runtime {

class ProfileText {
  public:
    explicit ProfileText(std::string_view bytes);

    // The trimmed value of section/key; nullopt when either is missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Sets section/key, appending the key to its section or a new section to
    // the end. False (and nothing changed) for names or values that would
    // break the file's structure, such as a line break in a value.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    std::string bytes() const;

  private:
    struct Line {
        std::string text;  // without its ending
        std::string eol;   // "\r\n", "\n" or "" for a last line without one
    };
    struct Range {
        std::size_t header, end;  // header line and one past the section's last line
    };

    std::optional<Range> find_section(std::string_view section) const;
    std::optional<std::size_t> find_key(const Range& range, std::string_view key) const;
    void ensure_last_line_ends();

    std::string bom_;
    std::vector<Line> lines_;
    std::string eol_ = "\n";  // style for lines this class adds
};

}  // namespace nuvra::runtime
