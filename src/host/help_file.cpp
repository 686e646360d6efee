#include "host/help_file.hpp"

#include <fstream>
#include <sstream>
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

}  // namespace

HelpTopic find_help_topic(const std::string& path, long context) {
    HelpTopic topic;
    std::ifstream in(path, std::ios::binary);
    if (!in) return topic;
    topic.result = HelpLookup::no_topic;
    std::vector<std::string> lines;
    bool inside = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const auto number = header(line)) {
            if (inside) break;
            inside = *number == context;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    if (!inside) return topic;
    while (!lines.empty() && runtime::Trim(lines.back()).empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && runtime::Trim(lines[first]).empty()) ++first;
    topic.result = HelpLookup::found;
    if (first < lines.size()) topic.title = runtime::Trim(lines[first++]);
    while (first < lines.size() && runtime::Trim(lines[first]).empty()) ++first;
    for (std::size_t i = first; i < lines.size(); ++i)
        topic.text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return topic;
}

}  // namespace nuvra::host
