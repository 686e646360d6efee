#include "runtime/profile_text.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/mapped_file.hpp"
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

// The entry line with value in place of its own, keeping the key as spelled
// in the file, the blanks around '=' (unless the value brings its own) and
// the quotes around the value; nullopt when that is the line as it is.
std::optional<std::string> with_value(std::string_view line, std::string_view value) {
    if (entry_of(line)->value == value) return std::nullopt;
    auto value_at = line.find('=') + 1;
    const std::size_t old_value_at = value_at;
    while (value_at < line.size() && is_blank(line[value_at])) ++value_at;
    if (value.empty() || is_blank(value.front())) value_at = old_value_at;
    const auto quote = quote_of(trimmed(line.substr(old_value_at)));
    std::string updated(line.substr(0, value_at));
    if (quote) updated += *quote;
    updated += value;
    if (quote) updated += *quote;
    if (updated == line) return std::nullopt;
    return updated;
}

// Line endings, as a line's eol indexes them.
constexpr std::string_view kEols[] = {"", "\n", "\r\n", "\r"};

}  // namespace

ProfileText::ProfileText(std::string bytes)
    : ProfileText(std::make_shared<const std::string>(std::move(bytes))) {}

ProfileText::ProfileText(std::shared_ptr<const std::string> bytes) : ProfileText(bytes, *bytes) {}

ProfileText::ProfileText(std::shared_ptr<const MappedFile> file)
    : ProfileText(file, file->text()) {}

ProfileText::ProfileText(std::shared_ptr<const void> owner, std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        encoding_ = bytes[0] == '\xFF' ? Encoding::utf16le : Encoding::utf16be;
        bom_ = bytes.substr(0, 2);
        std::string_view units = bytes.substr(2);
        if (units.size() % 2 != 0) {
            odd_byte_ = units.substr(units.size() - 1);
            units.remove_suffix(1);
        }
        auto converted =
            std::make_shared<std::string>(Utf16ToUtf8(units, encoding_ == Encoding::utf16be));
        base_ = *converted;
        owner_ = std::move(converted);
    } else {
        if (bytes.starts_with("\xEF\xBB\xBF")) {
            bom_ = bytes.substr(0, 3);
            bytes.remove_prefix(3);
        }
        base_ = bytes;
        owner_ = std::move(owner);
    }
    // New lines end as the file's first line does.
    const auto first = base_.find_first_of("\r\n");
    if (first != std::string_view::npos) eol_ = ending_at(first);
}

std::uint32_t ProfileText::ending_at(std::size_t end) const {
    if (end == base_.size()) return 0;
    if (base_[end] == '\n') return 1;
    return end + 1 < base_.size() && base_[end + 1] == '\n' ? 2 : 3;
}

std::string_view ProfileText::bytes(std::size_t start, std::size_t size) const {
    return start < base_.size() ? base_.substr(start, size)
                                : std::string_view(added_).substr(start - base_.size(), size);
}

template <class Each>
void ProfileText::each_line(std::size_t from, std::size_t to, Each&& each) const {
    const char* const data = base_.data();
    while (from < to) {
        const auto* nl = static_cast<const char*>(std::memchr(data + from, '\n', to - from));
        const std::size_t line_end = nl ? static_cast<std::size_t>(nl - data) : to;
        const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', line_end - from));
        std::size_t size, next;
        if (cr && static_cast<std::size_t>(cr - data) + 1 != line_end) {
            // A lone CR ends a line too, as on the platform.
            size = static_cast<std::size_t>(cr - data) - from;
            next = size + from + 1;
        } else {
            size = line_end - from - (cr ? 1 : 0);
            next = nl ? line_end + 1 : to;
        }
        if (!each(base_.substr(from, size), from)) return;
        from = next;
    }
}

bool ProfileText::find_next_head() const {
    // Headers are few among many lines: the search goes from '[' to '['.
    const char* const data = base_.data();
    while (searched_ < base_.size()) {
        const auto* bracket =
            static_cast<const char*>(std::memchr(data + searched_, '[', base_.size() - searched_));
        if (!bracket) break;
        std::size_t line = static_cast<std::size_t>(bracket - data);
        searched_ = line + 1;
        while (line > 0 && is_blank(data[line - 1])) --line;
        if (line > 0 && data[line - 1] != '\n' && data[line - 1] != '\r') continue;
        const auto end = std::min(base_.find_first_of("\r\n", searched_), base_.size());
        const auto name = section_name(base_.substr(line, end - line));
        if (!name) continue;
        searched_ = end;
        heads_.push_back({static_cast<std::uint32_t>(line),
                          static_cast<std::uint32_t>(name->data() - data),
                          static_cast<std::uint32_t>(name->size())});
        return true;
    }
    searched_ = base_.size();
    return false;
}

std::size_t ProfileText::next_head_end(std::size_t head) const {
    while (head + 1 >= heads_.size() && find_next_head()) {
    }
    return head + 1 < heads_.size() ? heads_[head + 1].line : base_.size();
}

std::optional<ProfileText::Range> ProfileText::find_head(std::string_view lower_name) const {
    auto is = [&](const Head& h) {
        return h.name_size == lower_name.size() &&
               lower(base_.substr(h.name, h.name_size)) == lower_name;
    };
    // The headers found so far, then as many more as it takes.
    for (std::size_t i = 0; i < heads_.size() || find_next_head(); ++i)
        if (is(heads_[i])) return Range{heads_[i].line, next_head_end(i)};
    return std::nullopt;
}

std::optional<std::string_view> ProfileText::read_line_of(const Range& range,
                                                          std::string_view lower_key) const {
    std::optional<std::string_view> found;
    each_line(range.header, range.end, [&](std::string_view line, std::size_t at) {
        if (at == range.header) return true;
        const auto name = key_name(line);
        if (name && name->size() == lower_key.size() && lower(*name) == lower_key) found = line;
        return !found;
    });
    return found;
}

void ProfileText::lay_out() {
    if (laid_out_) return;
    split();
    laid_out_ = true;
    heads_ = {};
    searched_ = 0;
    indexed_ = false;
}

void ProfileText::split() {
    lines_.clear();
    lines_.reserve(base_.size() / 24 + 1);  // a guess; room that is never used is never touched
    each_line(0, base_.size(), [&](std::string_view line, std::size_t at) {
        lines_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(line.size()),
                          ending_at(at + line.size())});
        return true;
    });
}

void ProfileText::compact() {
    // Edits leave old lines behind; once they are most of the text, it is
    // laid out afresh.
    if (dead_ <= std::max<std::size_t>(65536, (base_.size() + added_.size()) / 2)) return;
    auto all = std::make_shared<std::string>(joined());
    base_ = *all;
    owner_ = std::move(all);
    added_.clear();
    dead_ = 0;
    split();
    indexed_ = false;
}

ProfileText::Line ProfileText::stored(std::initializer_list<std::string_view> parts,
                                      std::uint32_t eol) {
    const std::size_t start = base_.size() + added_.size();
    for (const std::string_view part : parts) added_.append(part);
    return {static_cast<std::uint32_t>(start),
            static_cast<std::uint32_t>(base_.size() + added_.size() - start), eol};
}

std::string ProfileText::joined() const {
    if (!laid_out_) return std::string(base_);
    std::string all;
    all.reserve(base_.size() + added_.size() - dead_);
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
        const std::string_view line = text(i);
        const char first = line.empty() ? '\0' : line.front();
        if (first != '[' && !is_blank(first)) continue;
        const auto name = section_name(line);
        if (!name) continue;
        if (!open.empty()) sections_[open].end = i, open.clear();
        if (auto [it, added] = sections_.try_emplace(lower(*name), Range{i, i + 1}); added)
            open = it->first;
    }
    if (!open.empty()) sections_[open].end = lines_.size();
    indexed_ = true;
}

std::optional<ProfileText::Range> ProfileText::find_section(std::string_view section) const {
    if (!laid_out_) return find_head(lower(trimmed(section)));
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

std::optional<std::string_view> ProfileText::line_of(std::string_view section,
                                                     std::string_view key) const {
    const auto range = find_section(section);
    if (!range) return std::nullopt;
    if (!laid_out_) return read_line_of(*range, lower(trimmed(key)));
    const auto at = find_key(*range, key);
    if (!at) return std::nullopt;
    return text(*at);
}

std::optional<std::string> ProfileText::get(std::string_view section, std::string_view key) const {
    const auto line = line_of(section, key);
    if (!line) return std::nullopt;
    return std::string(entry_of(*line)->value);
}

void ProfileText::section(
    std::string_view section,
    const std::function<bool(std::string_view key, std::string_view value)>& each) const {
    const auto range = find_section(section);
    if (!range) return;
    auto visit = [&](std::string_view line) {
        const auto entry = entry_of(line);
        return !entry || each(entry->key, entry->value);
    };
    if (!laid_out_) {
        each_line(range->header, range->end, [&](std::string_view line, std::size_t at) {
            return at == range->header || visit(line);
        });
        return;
    }
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (!visit(text(i))) return;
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
    auto updated = with_value(text(at), value);
    if (!updated) return false;
    const Line fresh = stored({*updated}, lines_[at].eol);
    dead_ += lines_[at].size;
    lines_[at] = fresh;
    return true;
}

ProfileText::Edit ProfileText::set(const std::vector<Setting>& settings) {
    std::size_t growth = 0;
    for (const Setting& e : settings) {
        if (!acceptable(e.section, e.key, e.value)) return Edit::refused;
        const std::string_view s = trimmed(e.section), k = trimmed(e.key);
        if (encoding_ != Encoding::utf8 &&
            !Utf8ToUtf16(std::string(s) + std::string(k) + "=" + std::string(e.value), false))
            return Edit::refused;
        growth += s.size() + k.size() + e.value.size() + 9;
    }
    if (base_.size() + added_.size() - dead_ + growth > kMaxBytes) return Edit::refused;
    // Most writes set what the file holds already: that needs no lines.
    if (!laid_out_ && std::ranges::all_of(settings, [&](const Setting& e) {
            const auto line = line_of(e.section, e.key);
            return line && !with_value(*line, e.value);
        }))
        return Edit::unchanged;
    lay_out();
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
    auto add = [&](std::string_view first, std::string_view second, std::string_view third) {
        if (!merged.empty() && merged.back().eol == 0) merged.back().eol = eol_;
        merged.push_back(stored({first, second, third}, eol_));
    };
    std::size_t next = 0;
    for (const auto& [at, a] : places) {
        merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(next),
                      lines_.begin() + static_cast<std::ptrdiff_t>(at));
        next = at;
        for (const auto& [key, value] : a->entries) add(key, "=", value);
    }
    merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(next), lines_.end());
    for (const Added& a : added) {
        if (a.range) continue;
        add("[", a.section, "]");
        for (const auto& [key, value] : a.entries) add(key, "=", value);
    }
    lines_ = std::move(merged);
    indexed_ = false;
    return Edit::changed;
}

bool ProfileText::write(const std::function<bool(std::string_view bytes)>& sink) const {
    if (!sink(bom_)) return false;
    if (!laid_out_) {
        if (encoding_ == Encoding::utf8) return sink(base_);
        return sink(Utf8ToUtf16(base_, encoding_ == Encoding::utf16be).value_or("")) &&
               sink(odd_byte_);
    }
    if (encoding_ == Encoding::utf8) {
        // Lines that still follow each other in the text as read (or as
        // added), each with its own ending, go out as one stretch of it: an
        // unchanged part of a large file is not copied at all.
        // No line's text holds a line break, so an ending never "follows" an
        // added line.
        auto follows = [&](std::size_t end, std::string_view eol) {
            return bytes(end, eol.size()) == eol;
        };
        std::size_t from = 0, to = 0;
        for (const Line& line : lines_) {
            const std::string_view eol = kEols[line.eol];
            const std::size_t end = line.start + line.size;
            if (line.start == to && to != base_.size() && follows(end, eol)) {
                to = end + eol.size();
                continue;
            }
            if (to > from && !sink(bytes(from, to - from))) return false;
            if (follows(end, eol)) {
                from = line.start, to = end + eol.size();
            } else {
                if (!sink(text(line)) || !sink(eol)) return false;
                from = to = end;
            }
        }
        return to == from || sink(bytes(from, to - from));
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
