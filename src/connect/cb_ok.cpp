// The Connect button: one event from the press to the closing of the dialog.
#include "connect/stretches.hpp"

namespace nuvra::logon {

void w_logon::cb_ok_clicked() {
    connect::cb_ok_locals locals;
    if (!connect::connect_attempt(*this, locals)) return;
    if (!connect::session_environment(*this, locals)) return;
    if (!connect::version_check(*this, locals)) return;
    connect::authorize_and_finish(*this, locals);
}

}  // namespace nuvra::logon
