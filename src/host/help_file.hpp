#pragma once
// The workbench's help file: plain text in sections headed by a context
// number in brackets ("[2105]"), each followed by its topic's text.
#include <optional>
#include <string>
#include <vector>

namespace nuvra::host {

enum class HelpLookup { found, no_file, no_topic };

struct HelpTopic {
    HelpLookup result = HelpLookup::no_file;
    std::string title;  // the topic's first line
    std::string text;   // the rest, trimmed of blank lines at either end
};

inline constexpr const char* kHelpFileName = "Nuvra3.hlp";

HelpTopic find_help_topic(const std::string& path, long context);
// The whole file, every topic under its title; no title of its own.
HelpTopic help_contents(const std::string& path);

// Each topic's context number and title, in the file's order; empty when the
// file cannot be read.
struct HelpIndexEntry {
    long context = 0;
    std::string title;
};
std::vector<HelpIndexEntry> help_index(const std::string& path);
// The help file start-up writes when the directory has none (data/Nuvra3.hlp,
// built in).
const std::string& default_help_text();

}  // namespace nuvra::host
