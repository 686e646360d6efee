#include "runtime/profile_text.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/strings.hpp"

namespace nuvra::runtime {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string> section_name(std::string_view line) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(std::string_view(t).substr(1, close - 1));
}

bool is_comment(std::string_view line) {
    const std::string t = Trim(line);
    return !t.empty() && t.front() == ';';
}

// The key of a "key=value" line, or nullopt for any other line.
std::optional<std::string> key_name(std::string_view line) {
    if (is_comment(line) || section_name(line)) return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string key = Trim(line.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

ProfileText::ProfileText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bom_ = bytes.substr(0, 3);
        bytes.remove_prefix(3);
    }
    bool style_known = false;
    while (!bytes.empty()) {
        const auto nl = bytes.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.text = bytes;
            bytes = {};
        } else {
            const bool crlf = nl > 0 && bytes[nl - 1] == '\r';
            line.text = bytes.substr(0, crlf ? nl - 1 : nl);
            line.eol = crlf ? "\r\n" : "\n";
            bytes.remove_prefix(nl + 1);
            if (!style_known) eol_ = line.eol, style_known = true;
        }
        lines_.push_back(std::move(line));
    }
}

std::optional<ProfileText::Range> ProfileText::find_section(std::string_view section) const {
    const std::string wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = section_name(lines_[i].text);
        if (!name || !same_name(*name, wanted)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !section_name(lines_[end].text)) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileText::find_key(const Range& range, std::string_view key) const {
    const std::string wanted = Trim(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = key_name(lines_[i].text);
        if (name && same_name(*name, wanted)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileText::get(std::string_view section, std::string_view key) const {
    const auto range = find_section(section);
    if (!range) return std::nullopt;
    const auto at = find_key(*range, key);
    if (!at) return std::nullopt;
    const std::string& text = lines_[*at].text;
    return Trim(std::string_view(text).substr(text.find('=') + 1));
}

void ProfileText::ensure_last_line_ends() {
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol_;
}

bool ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string s = Trim(section), k = Trim(key);
    if (s.empty() || k.empty() || has_line_break(section) || has_line_break(key) ||
        has_line_break(value) || s.find(']') != std::string::npos ||
        k.find('=') != std::string::npos || k.front() == ';' || k.front() == '[')
        return false;

    const auto range = find_section(s);
    if (!range) {
        ensure_last_line_ends();
        lines_.push_back({"[" + s + "]", eol_});
        lines_.push_back({k + "=" + std::string(value), eol_});
        return true;
    }
    if (const auto at = find_key(*range, k)) {
        // Keep the key as spelled in the file, and the blanks around '='.
        std::string& text = lines_[*at].text;
        auto value_at = text.find('=') + 1;
        while (value_at < text.size() && (text[value_at] == ' ' || text[value_at] == '\t'))
            ++value_at;
        text = text.substr(0, value_at) + std::string(value);
        return true;
    }
    // A new key goes after the section's last non-blank line.
    std::size_t insert_at = range->end;
    while (insert_at > range->header + 1 && Trim(lines_[insert_at - 1].text).empty()) --insert_at;
    if (insert_at == lines_.size())
        ensure_last_line_ends();
    else if (lines_[insert_at - 1].eol.empty())
        lines_[insert_at - 1].eol = eol_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                  Line{k + "=" + std::string(value), eol_});
    return true;
}

std::string ProfileText::bytes() const {
    std::string out = bom_;
    for (const Line& line : lines_) out += line.text + line.eol;
    return out;
}

}  // namespace nuvra::runtime
