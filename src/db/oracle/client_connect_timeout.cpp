#include "db/oracle/client_connect_timeout.hpp"

#include <cctype>
#include <set>
#include <vector>

namespace nuvra::db {
namespace {

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A descriptor's parameter names ("(NAME=") in upper case, and where each
// DESCRIPTION's value begins (just after its "=").
struct DescriptorShape {
    std::set<std::string> names;
    std::vector<std::size_t> description_starts;
};

DescriptorShape shape_of(std::string_view d) {
    DescriptorShape shape;
    bool quoted = false;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] == '"') quoted = !quoted;
        if (quoted || d[i] != '(') continue;
        std::size_t at = i + 1;
        while (at < d.size() && blank(d[at])) ++at;
        const std::size_t begin = at;
        while (at < d.size() && name_char(d[at])) ++at;
        const std::string name = upper(d.substr(begin, at - begin));
        while (at < d.size() && blank(d[at])) ++at;
        if (name.empty() || at >= d.size() || d[at] != '=') continue;
        shape.names.insert(name);
        if (name == "DESCRIPTION") shape.description_starts.push_back(at + 1);
    }
    return shape;
}

std::string in_descriptor(std::string_view d, const std::string& n) {
    const DescriptorShape shape = shape_of(d);
    std::string added;
    if (!shape.names.contains("CONNECT_TIMEOUT")) added += "(CONNECT_TIMEOUT=" + n + ")";
    if (!shape.names.contains("TRANSPORT_CONNECT_TIMEOUT"))
        added += "(TRANSPORT_CONNECT_TIMEOUT=" + n + ")";
    std::string out(d);
    if (added.empty()) return out;
    // From the last, so that the earlier places stay where they are.
    for (auto it = shape.description_starts.rbegin(); it != shape.description_starts.rend(); ++it)
        out.insert(*it, added);
    return out;
}

std::string in_ezconnect(std::string_view e, const std::string& n) {
    const std::size_t question = e.find('?');
    std::set<std::string> names;
    if (question != std::string_view::npos) {
        std::string_view rest = e.substr(question + 1);
        while (!rest.empty()) {
            const std::size_t amp = rest.find('&');
            const std::string_view pair = rest.substr(0, amp);
            std::string_view name = pair.substr(0, pair.find('='));
            while (!name.empty() && blank(name.front())) name.remove_prefix(1);
            while (!name.empty() && blank(name.back())) name.remove_suffix(1);
            names.insert(upper(name));
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
    }
    std::vector<std::string> added;
    if (!names.contains("CONNECT_TIMEOUT")) added.push_back("connect_timeout=" + n);
    if (!names.contains("TRANSPORT_CONNECT_TIMEOUT"))
        added.push_back("transport_connect_timeout=" + n);
    std::string out(e);
    for (const auto& parameter : added) {
        if (out.find('?') == std::string::npos)
            out += '?';
        else if (out.back() != '?' && out.back() != '&')
            out += '&';
        out += parameter;
    }
    return out;
}

}  // namespace

std::string with_client_timeout(std::string_view identifier, int seconds) {
    if (seconds <= 0 || identifier.empty()) return std::string(identifier);
    const std::string n = std::to_string(seconds);
    if (identifier.front() == '(') return in_descriptor(identifier, n);
    // An alias is a plain name; anything with a port, a service, a protocol,
    // several hosts or parameters is EZConnect.
    if (identifier.find_first_of("/:?,[") == std::string_view::npos) return std::string(identifier);
    return in_ezconnect(identifier, n);
}

}  // namespace nuvra::db
