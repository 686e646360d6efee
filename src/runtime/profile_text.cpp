#include "runtime/profile_text.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/utf16.hpp"

namespace nuvra::runtime {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string_view> section_name(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(t.substr(1, close - 1));
}

bool is_comment(std::string_view line) {
    const std::string_view t = trimmed(line);
    return !t.empty() && t.front() == ';';
}

// The key of a "key=value" line, or nullopt for any other line.
std::optional<std::string_view> key_name(std::string_view line) {
    if (is_comment(line) || section_name(line)) return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

// The quote character of a value written as "..." or '...', if any.
std::optional<char> quote_of(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.front();
    return std::nullopt;
}

std::string_view value_of(std::string_view line) {
    const std::string_view raw = trimmed(line.substr(line.find('=') + 1));
    return quote_of(raw) ? raw.substr(1, raw.size() - 2) : raw;
}

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

ProfileText::ProfileText(std::string_view bytes) {
    std::string decoded;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        encoding_ = bytes[0] == '\xFF' ? Encoding::utf16le : Encoding::utf16be;
        bom_ = bytes.substr(0, 2);
        bytes.remove_prefix(2);
        if (bytes.size() % 2 != 0) {
            odd_byte_ = bytes.substr(bytes.size() - 1);
            bytes.remove_suffix(1);
        }
        decoded = Utf16ToUtf8(bytes, encoding_ == Encoding::utf16be);
        bytes = decoded;
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bom_ = bytes.substr(0, 3);
        bytes.remove_prefix(3);
    }
    bool style_known = false;
    while (!bytes.empty()) {
        const auto end = bytes.find_first_of("\r\n");
        Line line;
        if (end == std::string_view::npos) {
            line.text = bytes;
            bytes = {};
        } else {
            // A lone CR ends a line too, as on the platform.
            const bool crlf =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.text = bytes.substr(0, end);
            line.eol = bytes.substr(end, crlf ? 2 : 1);
            bytes.remove_prefix(end + line.eol.size());
            if (!style_known) eol_ = line.eol, style_known = true;
        }
        lines_.push_back(std::move(line));
    }
}

void ProfileText::index_sections() const {
    if (indexed_) return;
    sections_.clear();
    keys_.clear();
    std::string open;  // the section whose end is not yet known
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = section_name(lines_[i].text);
        if (!name) continue;
        if (!open.empty()) sections_[open].end = i, open.clear();
        if (auto [it, added] = sections_.try_emplace(lower(*name), Range{i, i + 1}); added)
            open = it->first;
    }
    if (!open.empty()) sections_[open].end = lines_.size();
    indexed_ = true;
}

std::optional<ProfileText::Range> ProfileText::find_section(std::string_view section) const {
    index_sections();
    const auto it = sections_.find(lower(trimmed(section)));
    if (it == sections_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> ProfileText::find_key(const Range& range, std::string_view key) const {
    const std::string wanted = lower(trimmed(key));
    constexpr std::size_t kScanned = 16;  // smaller sections are searched line by line
    if (range.end - range.header <= kScanned) {
        for (std::size_t i = range.header + 1; i < range.end; ++i) {
            const auto name = key_name(lines_[i].text);
            if (name && lower(*name) == wanted) return i;
        }
        return std::nullopt;
    }
    auto [keys, fresh] = keys_.try_emplace(range.header);
    if (fresh) {
        for (std::size_t i = range.header + 1; i < range.end; ++i) {
            if (const auto name = key_name(lines_[i].text))
                keys->second.try_emplace(lower(*name), i);
        }
    }
    const auto it = keys->second.find(wanted);
    if (it == keys->second.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> ProfileText::get(std::string_view section, std::string_view key) const {
    const auto range = find_section(section);
    if (!range) return std::nullopt;
    const auto at = find_key(*range, key);
    if (!at) return std::nullopt;
    return std::string(value_of(lines_[*at].text));
}

std::unordered_map<std::string, std::string> ProfileText::section(std::string_view section) const {
    std::unordered_map<std::string, std::string> entries;
    const auto range = find_section(section);
    if (!range) return entries;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (const auto name = key_name(lines_[i].text))
            entries.try_emplace(lower(*name), value_of(lines_[i].text));
    }
    return entries;
}

void ProfileText::ensure_last_line_ends() {
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol_;
}

void ProfileText::insert_line(std::size_t at, std::string text) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), eol_});
    if (!indexed_) return;
    if (section_name(lines_[at].text)) {  // a new section, always the last one
        indexed_ = false;
        return;
    }
    // Moves the indexes past the new line, so that writing many keys does not
    // index the whole file again for each one.
    std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keys;
    for (auto& [header, lines] : keys_) {
        for (auto& [name, line] : lines) line += line >= at ? 1 : 0;
        keys.emplace(header >= at ? header + 1 : header, std::move(lines));
    }
    keys_ = std::move(keys);
    for (auto& [name, range] : sections_) {
        range.header += range.header >= at ? 1 : 0;
        range.end += range.end >= at ? 1 : 0;
    }
    if (const auto name = key_name(lines_[at].text)) {
        for (auto& [header, lines] : keys_) {
            if (header < at && sections_.at(lower(*section_name(lines_[header].text))).end > at)
                lines.try_emplace(lower(*name), at);
        }
    }
}

bool ProfileText::acceptable(std::string_view section, std::string_view key,
                             std::string_view value) {
    const std::string_view s = trimmed(section), k = trimmed(key);
    return !s.empty() && !k.empty() && !has_line_break(section) && !has_line_break(key) &&
           !has_line_break(value) && s.find(']') == std::string_view::npos &&
           k.find('=') == std::string_view::npos && k.front() != ';' && k.front() != '[';
}

ProfileText::Edit ProfileText::set(std::string_view section, std::string_view key,
                                   std::string_view value) {
    if (!acceptable(section, key, value)) return Edit::refused;
    const std::string_view s = trimmed(section), k = trimmed(key);
    const std::string entry = std::string(k) + "=" + std::string(value);
    if (encoding_ != Encoding::utf8 && !Utf8ToUtf16(std::string(s) + entry, false))
        return Edit::refused;

    const auto range = find_section(s);
    if (!range) {
        ensure_last_line_ends();
        insert_line(lines_.size(), "[" + std::string(s) + "]");
        insert_line(lines_.size(), entry);
        return Edit::changed;
    }
    if (const auto at = find_key(*range, k)) {
        std::string& text = lines_[*at].text;
        if (value_of(text) == value) return Edit::unchanged;
        // Keep the key as spelled in the file, the blanks around '=' (unless
        // the value brings its own) and the quotes around the value.
        auto value_at = text.find('=') + 1;
        const std::size_t old_value_at = value_at;
        while (value_at < text.size() && is_blank(text[value_at])) ++value_at;
        if (value.empty() || is_blank(value.front())) value_at = old_value_at;
        const auto quote = quote_of(trimmed(std::string_view(text).substr(old_value_at)));
        std::string updated = text.substr(0, value_at);
        if (quote) updated += *quote;
        updated += value;
        if (quote) updated += *quote;
        if (updated == text) return Edit::unchanged;
        text = std::move(updated);
        return Edit::changed;
    }
    // A new key goes after the section's last non-blank line.
    std::size_t insert_at = range->end;
    while (insert_at > range->header + 1 && trimmed(lines_[insert_at - 1].text).empty())
        --insert_at;
    if (insert_at == lines_.size())
        ensure_last_line_ends();
    else if (lines_[insert_at - 1].eol.empty())
        lines_[insert_at - 1].eol = eol_;
    insert_line(insert_at, entry);
    return Edit::changed;
}

std::string ProfileText::bytes() const {
    std::string text;
    for (const Line& line : lines_) text += line.text + line.eol;
    if (encoding_ == Encoding::utf8) return bom_ + text;
    // Every line was read from or checked against UTF-16, so this converts.
    return bom_ + Utf8ToUtf16(text, encoding_ == Encoding::utf16be).value_or("") + odd_byte_;
}

}  // namespace nuvra::runtime
