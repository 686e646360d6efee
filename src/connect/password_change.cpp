// An expired password (ORA-28001) is changed at logon rather than ending it.
#include "connect/connect_sequence.hpp"
#include "logon/w_change_password.hpp"

namespace nuvra::connect {

// Asks for a new password and connects again, changing the password in the
// same step. When that stands, the logon goes on as if the new password had
// been typed (so it is the one remembered); otherwise the transaction keeps
// the error to report (ORA-28001 when the person cancelled).
void ConnectSequence::change_expired_password(db::Transaction& t) {
    logon::w_change_password dialog(w_.env, w_.sle_usrid.text());
    dialog.open();
    w_.env.services.OpenResponse(dialog);
    if (dialog.result() != 1) return;
    const std::string new_password = dialog.new_password();
    t.NewLogPass = new_password;
    wf_connect(t.DBMS);
    // The new password is the password from now on; it is never sent twice.
    t.NewLogPass.clear();
    if (t.SQLDBCode != 0) return;
    t.LogPass = new_password;
    w_.sle_passwd.set_text(new_password);
}

}  // namespace nuvra::connect
