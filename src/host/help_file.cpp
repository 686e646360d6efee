#include "host/help_file.hpp"

#include <fstream>
#include <vector>

#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

// The context number of a section header line, if it is one.
std::optional<long> header(const std::string& line) {
    const std::string t = runtime::Trim(line);
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') return std::nullopt;
    const std::string digits = t.substr(1, t.size() - 2);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(digits);
}

struct Section {
    long context = 0;
    std::vector<std::string> lines;
};

// Every topic of the file in order; nullopt when it cannot be read.
std::optional<std::vector<Section>> read_sections(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<Section> sections;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const auto number = header(line))
            sections.push_back({*number, {}});
        else if (!sections.empty())
            sections.back().lines.push_back(line);
    }
    return sections;
}

// A section's title (its first line) and text, without blank lines around them.
HelpTopic topic_of(std::vector<std::string> lines) {
    HelpTopic topic;
    topic.result = HelpLookup::found;
    while (!lines.empty() && runtime::Trim(lines.back()).empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && runtime::Trim(lines[first]).empty()) ++first;
    if (first < lines.size()) topic.title = runtime::Trim(lines[first++]);
    while (first < lines.size() && runtime::Trim(lines[first]).empty()) ++first;
    for (std::size_t i = first; i < lines.size(); ++i)
        topic.text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return topic;
}

HelpTopic none_found() {
    HelpTopic topic;
    topic.result = HelpLookup::no_topic;
    return topic;
}

}  // namespace

HelpTopic find_help_topic(const std::string& path, long context) {
    const auto sections = read_sections(path);
    if (!sections) return {};
    for (const Section& section : *sections)
        if (section.context == context) return topic_of(section.lines);
    return none_found();
}

std::vector<HelpIndexEntry> help_index(const std::string& path) {
    std::vector<HelpIndexEntry> index;
    if (const auto sections = read_sections(path))
        for (const Section& section : *sections)
            index.push_back({section.context, topic_of(section.lines).title});
    return index;
}

HelpTopic help_contents(const std::string& path) {
    const auto sections = read_sections(path);
    if (!sections) return {};
    if (sections->empty()) return none_found();
    HelpTopic contents;
    contents.result = HelpLookup::found;
    for (const Section& section : *sections) {
        const HelpTopic topic = topic_of(section.lines);
        if (!contents.text.empty()) contents.text += "\n\n\n";
        contents.text += topic.title;
        if (!topic.text.empty()) contents.text += "\n\n" + topic.text;
    }
    return contents;
}

}  // namespace nuvra::host
