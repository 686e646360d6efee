#include "connect/sqlplus_user_id.hpp"

#include "db/sqlplus_logon.hpp"

namespace nuvra::connect {

bool read_sqlplus_user_id(logon::w_logon& w) {
    const std::string typed = w.sle_usrid.text();
    if (!db::is_sqlplus_logon(typed)) return true;
    const auto parts = db::parse_sqlplus_logon(typed);
    if (!parts) {
        // The message names the fault, never the text: it may hold a password.
        w.env.services.MessageBox(w.env.g.g_product_name + " Connect Error",
                                  "The user ID cannot be read: " + parts.error() + ".");
        w.sle_usrid.SetFocus();
        return false;
    }
    w.sle_usrid.set_text(parts->user);
    if (!parts->password.empty()) w.sle_passwd.set_text(parts->password);
    if (!parts->connect.empty()) w.sle_server.set_text(parts->connect);
    return true;
}

}  // namespace nuvra::connect
