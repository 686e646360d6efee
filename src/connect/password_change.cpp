#include "connect/password_change.hpp"

#include "logon/w_change_password.hpp"

namespace nuvra::connect {

void change_expired_password(logon::w_logon& w, db::Transaction& t) {
    logon::w_change_password dialog(w.env, w.sle_usrid.text());
    dialog.open();
    w.env.services.OpenResponse(dialog);
    if (dialog.result() != 1) return;
    const std::string new_password = dialog.new_password();
    t.NewLogPass = new_password;
    w.wf_connect(t.DBMS);
    // The new password is the password from now on; it is never sent twice.
    t.NewLogPass.clear();
    if (t.SQLDBCode != 0) return;
    t.LogPass = new_password;
    w.sle_passwd.set_text(new_password);
}

}  // namespace nuvra::connect
