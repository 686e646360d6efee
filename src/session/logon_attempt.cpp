#include "session/logon_attempt.hpp"

#include <charconv>

#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::session {

bool blocking_connect(runtime::Services& services, db::Transaction& t) {
    db::ConnectCancel cancel;
    t.Cancel = &cancel;
    std::string target = t.ServerName.starts_with('@') ? t.ServerName.substr(1) : t.ServerName;
    if (!t.Database.empty() && t.Database != target) target = t.Database + " (" + target + ")";
    services.run_blocking([&t] { t.Connect(); }, [&cancel] { cancel.cancel(); },
                          "Connecting to " + target + "...");
    t.Cancel = nullptr;
    return cancel.cancelled();
}

int connect_timeout_setting(const std::string& ini_path) {
    const std::string text =
        runtime::Trim(runtime::ProfileString(ini_path, "Logon", "connect_timeout", ""));
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) return 0;
    return seconds;
}

std::string returned_message(long code, const std::string& text) {
    return "The following message was returned:\n" + runtime::String(code) + ":" + text;
}

}  // namespace nuvra::session
