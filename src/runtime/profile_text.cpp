#include "runtime/profile_text.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/utf16.hpp"

namespace nuvra::runtime {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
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

// The quote character of a value written as "..." or '...', if any.
std::optional<char> quote_of(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.front();
    return std::nullopt;
}

struct Entry {
    std::string_view key, value;
};

// The key and value of a "key=value" line, or nullopt for any other line (a
// comment, a section header, a line without '=' or without a key). Read in
// one pass over the line: files hold thousands of them.
std::optional<Entry> entry_of(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && is_blank(line[first])) ++first;
    if (first == line.size() || line[first] == ';') return std::nullopt;
    if (line[first] == '[' && line.find(']', first + 1) != std::string_view::npos)
        return std::nullopt;
    std::size_t eq = first;  // keys are short: a loop beats a call
    while (eq < line.size() && line[eq] != '=') ++eq;
    if (eq == line.size()) return std::nullopt;
    std::string_view key = line.substr(first, eq - first);
    while (!key.empty() && is_blank(key.back())) key.remove_suffix(1);
    if (key.empty()) return std::nullopt;
    const std::string_view raw = trimmed(line.substr(eq + 1));
    return Entry{key, quote_of(raw) ? raw.substr(1, raw.size() - 2) : raw};
}

std::optional<std::string_view> key_name(std::string_view line) {
    const auto entry = entry_of(line);
    return entry ? std::optional(entry->key) : std::nullopt;
}

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Line endings, as a line's eol indexes them.
constexpr std::string_view kEols[] = {"", "\n", "\r\n", "\r"};

}  // namespace

ProfileText::ProfileText(std::string bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        encoding_ = bytes[0] == '\xFF' ? Encoding::utf16le : Encoding::utf16be;
        bom_ = bytes.substr(0, 2);
        std::string_view units = std::string_view(bytes).substr(2);
        if (units.size() % 2 != 0) {
            odd_byte_ = units.substr(units.size() - 1);
            units.remove_suffix(1);
        }
        bytes = Utf16ToUtf8(units, encoding_ == Encoding::utf16be);
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bom_ = bytes.substr(0, 3);
        bytes.erase(0, 3);
    }
    split(std::move(bytes));
    for (const Line& line : lines_)
        if (line.eol != 0) {
            eol_ = line.eol;
            break;
        }
}

void ProfileText::split(std::string text) {
    text_ = std::move(text);
    lines_.clear();
    dead_ = 0;
    const char* const data = text_.data();
    const std::size_t n = text_.size();
    // Where the next c is at or after from; n when there is none.
    auto next = [&](std::size_t from, char c) {
        const auto* p = static_cast<const char*>(std::memchr(data + from, c, n - from));
        return p ? static_cast<std::size_t>(p - data) : n;
    };
    lines_.reserve(n / 24 + 1);  // a guess; room that is never used is never touched
    std::size_t at = 0, nl = next(0, '\n'), cr = next(0, '\r');
    while (at < n) {
        if (nl < at) nl = next(at, '\n');
        if (cr < at) cr = next(at, '\r');
        const bool crlf = cr + 1 == nl && nl < n;
        Line line{static_cast<std::uint32_t>(at)};
        if (cr < nl && !crlf) {  // a lone CR ends a line too, as on the platform
            line.size = static_cast<std::uint32_t>(cr - at);
            line.eol = 3;
            at = cr + 1;
        } else if (nl < n) {
            line.size = static_cast<std::uint32_t>(nl - at - (crlf ? 1 : 0));
            line.eol = crlf ? 2 : 1;
            at = nl + 1;
        } else {
            line.size = static_cast<std::uint32_t>(n - at);
            at = n;
        }
        lines_.push_back(line);
    }
}

void ProfileText::compact() {
    // Edits leave old lines behind in text_; once they are most of it, the
    // text is laid out afresh.
    if (dead_ <= std::max<std::size_t>(65536, text_.size() / 2)) return;
    const std::uint32_t style = eol_;
    split(joined());
    eol_ = style;
}

ProfileText::Line ProfileText::stored(std::string_view text, std::uint32_t eol) {
    const Line line{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size()),
                    eol};
    text_.append(text);
    return line;
}

std::string ProfileText::joined() const {
    std::string all;
    all.reserve(text_.size());
    for (const Line& line : lines_) {
        all += text(line);
        all += kEols[line.eol];
    }
    return all;
}

void ProfileText::index_sections() const {
    if (indexed_) return;
    sections_.clear();
    keys_.clear();
    std::string open;  // the section whose end is not yet known
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Most lines are entries: a header starts with '[', maybe after blanks.
        const char first = lines_[i].size == 0 ? '\0' : text_[lines_[i].start];
        if (first != '[' && !is_blank(first)) continue;
        const auto name = section_name(text(i));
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
            const auto name = key_name(text(i));
            if (name && lower(*name) == wanted) return i;
        }
        return std::nullopt;
    }
    auto [keys, fresh] = keys_.try_emplace(range.header);
    if (fresh) {
        for (std::size_t i = range.header + 1; i < range.end; ++i) {
            if (const auto name = key_name(text(i))) keys->second.try_emplace(lower(*name), i);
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
    return std::string(entry_of(text(*at))->value);
}

void ProfileText::section(
    std::string_view section,
    const std::function<bool(std::string_view key, std::string_view value)>& each) const {
    const auto range = find_section(section);
    if (!range) return;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const std::string_view line = text(i);
        if (const auto entry = entry_of(line); entry && !each(entry->key, entry->value)) return;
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
    return set({{section, key, value}});
}

bool ProfileText::replace_value(std::size_t at, std::string_view value) {
    const std::string_view line = text(at);
    if (entry_of(line)->value == value) return false;
    // Keep the key as spelled in the file, the blanks around '=' (unless the
    // value brings its own) and the quotes around the value.
    auto value_at = line.find('=') + 1;
    const std::size_t old_value_at = value_at;
    while (value_at < line.size() && is_blank(line[value_at])) ++value_at;
    if (value.empty() || is_blank(value.front())) value_at = old_value_at;
    const auto quote = quote_of(trimmed(line.substr(old_value_at)));
    std::string updated(line.substr(0, value_at));
    if (quote) updated += *quote;
    updated += value;
    if (quote) updated += *quote;
    if (updated == line) return false;
    const Line fresh = stored(updated, lines_[at].eol);
    dead_ += lines_[at].size;
    lines_[at] = fresh;
    return true;
}

ProfileText::Edit ProfileText::set(const std::vector<Setting>& settings) {
    std::size_t growth = 0;
    for (const Setting& e : settings) {
        if (!acceptable(e.section, e.key, e.value)) return Edit::refused;
        const std::string_view s = trimmed(e.section), k = trimmed(e.key);
        const std::string entry = std::string(s) + std::string(k) + "=" + std::string(e.value);
        if (encoding_ != Encoding::utf8 && !Utf8ToUtf16(entry, false)) return Edit::refused;
        growth += entry.size() + 8;
    }
    if (text_.size() - dead_ + growth > kMaxBytes) return Edit::refused;
    compact();

    // Keys new to the file, by section in the order they come, are added in
    // one pass over the lines at the end: adding thousands one line at a time
    // would move every line after them each time.
    struct Added {
        std::string section;
        std::optional<Range> range;  // none for a section new to the file
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, std::size_t> by_key;
    };
    std::vector<Added> added;
    std::unordered_map<std::string, std::size_t> added_by_section;
    bool changed = false;
    for (const Setting& e : settings) {
        const std::string_view s = trimmed(e.section), k = trimmed(e.key);
        const auto range = find_section(s);
        if (range) {
            if (const auto at = find_key(*range, k)) {
                changed = replace_value(*at, e.value) || changed;
                continue;
            }
        }
        const auto [section, fresh] = added_by_section.try_emplace(lower(s), added.size());
        if (fresh) added.push_back({std::string(s), range, {}, {}});
        Added& a = added[section->second];
        // A key set twice keeps its first spelling and its last value.
        const auto [key, new_key] = a.by_key.try_emplace(lower(k), a.entries.size());
        if (new_key)
            a.entries.emplace_back(k, e.value);
        else
            a.entries[key->second].second = e.value;
        changed = true;
    }
    if (added.empty()) return changed ? Edit::changed : Edit::unchanged;

    // A new key goes after its section's last non-blank line, a new section
    // to the end of the file.
    std::vector<std::pair<std::size_t, const Added*>> places;
    for (const Added& a : added) {
        if (!a.range) continue;
        std::size_t at = a.range->end;
        while (at > a.range->header + 1 && trimmed(text(at - 1)).empty()) --at;
        places.emplace_back(at, &a);
    }
    std::ranges::sort(places, {}, &std::pair<std::size_t, const Added*>::first);
    std::vector<Line> merged;
    merged.reserve(lines_.size() + settings.size() + 2 * added.size());
    auto add = [&](const std::string& line) {
        if (!merged.empty() && merged.back().eol == 0) merged.back().eol = eol_;
        merged.push_back(stored(line, eol_));
    };
    std::size_t next = 0;
    for (const auto& [at, a] : places) {
        merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(next),
                      lines_.begin() + static_cast<std::ptrdiff_t>(at));
        next = at;
        for (const auto& [key, value] : a->entries) add(key + "=" + value);
    }
    merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(next), lines_.end());
    for (const Added& a : added) {
        if (a.range) continue;
        add("[" + a.section + "]");
        for (const auto& [key, value] : a.entries) add(key + "=" + value);
    }
    lines_ = std::move(merged);
    indexed_ = false;
    return Edit::changed;
}

bool ProfileText::write(const std::function<bool(std::string_view bytes)>& sink) const {
    if (!sink(bom_)) return false;
    if (encoding_ == Encoding::utf8) {
        // Lines that still follow each other in the text as read, each with
        // its own ending, go out as one stretch of it: an unchanged part of a
        // large file is not copied at all.
        std::size_t from = 0, to = 0;
        for (const Line& line : lines_) {
            const std::string_view eol = kEols[line.eol];
            const std::size_t end = line.start + line.size;
            if (line.start == to && text_.compare(end, eol.size(), eol) == 0) {
                to = end + eol.size();
                continue;
            }
            if (to > from && !sink(std::string_view(text_).substr(from, to - from))) return false;
            if (text_.compare(end, eol.size(), eol) == 0) {
                from = line.start, to = end + eol.size();
            } else {
                if (!sink(text(line)) || !sink(eol)) return false;
                from = to = end;
            }
        }
        return to == from || sink(std::string_view(text_).substr(from, to - from));
    }
    // Every line was read from or checked against UTF-16, so this converts;
    // in pieces of whole lines, so a large file is not copied whole again.
    constexpr std::size_t kPiece = 65536;
    std::string piece;
    auto flush = [&] {
        const bool sent = sink(Utf8ToUtf16(piece, encoding_ == Encoding::utf16be).value_or(""));
        piece.clear();
        return sent;
    };
    for (const Line& line : lines_) {
        piece += text(line);
        piece += kEols[line.eol];
        if (piece.size() >= kPiece && !flush()) return false;
    }
    return flush() && sink(odd_byte_);
}

}  // namespace nuvra::runtime
