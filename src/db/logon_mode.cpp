#include "db/logon_mode.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace nuvra::db {

namespace {

constexpr std::array<std::pair<LogonMode, std::string_view>, 5> modes{{
    {LogonMode::SysDba, "SYSDBA"},
    {LogonMode::SysOper, "SYSOPER"},
    {LogonMode::SysBackup, "SYSBACKUP"},
    {LogonMode::SysDg, "SYSDG"},
    {LogonMode::SysKm, "SYSKM"},
}};

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

ParsedLogon parse_logon_mode(std::string_view log_id) {
    const std::string_view text = trim(log_id);
    const std::string up = upper(text);
    for (const auto& [mode, name] : modes) {
        if (up.size() <= name.size() || !up.ends_with(name)) continue;
        std::string_view head = std::string_view(text).substr(0, text.size() - name.size());
        // The mode word must stand alone after "AS", with a blank between.
        if (!blank(head.back())) continue;
        head = trim(head);
        const std::string head_up = upper(head);
        if (head_up.size() < 2 || !head_up.ends_with("AS")) continue;
        if (head_up.size() > 2 && !blank(head[head.size() - 3]) && head[head.size() - 3] != '/')
            continue;
        std::string_view user = trim(head.substr(0, head.size() - 2));
        if (user.empty()) continue;
        return ParsedLogon{std::string(user), mode};
    }
    return ParsedLogon{std::string(log_id), LogonMode::Normal};
}

std::string_view logon_mode_name(LogonMode mode) {
    for (const auto& [m, name] : modes)
        if (m == mode) return name;
    return {};
}

}  // namespace nuvra::db
