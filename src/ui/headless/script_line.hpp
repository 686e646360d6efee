#pragma once
// Splitting a script line into its words. A word may be quoted with double
// quotes ("" is an empty word; \" and \\ stand for " and \ inside quotes).
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::ui::headless {

struct ScriptLine {
    std::string command;
    std::string_view rest;  // everything after the command, leading blanks removed
};

ScriptLine split_command(std::string_view line);

// Every word of text; an error text for an unterminated quote.
std::expected<std::vector<std::string>, std::string> words(std::string_view text);

// The rest of a line taken as one text: a quoted word, or the text as written
// with trailing blanks removed.
std::expected<std::string, std::string> one_text(std::string_view text);

}  // namespace nuvra::ui::headless
