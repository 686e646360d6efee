// The Connect button: one event from the press to the closing of the dialog.
#include "connect/stretches.hpp"

namespace nuvra::logon {

void w_logon::cb_ok_clicked() {
    connect::cb_ok_locals locals;
    const bool finished =
        connect::connect_attempt(*this, locals) && connect::session_environment(*this, locals) &&
        connect::version_check(*this, locals) && connect::authorize_and_finish(*this, locals);
    if (!finished) settle_current_connection(locals.lb_cancelled);
}

}  // namespace nuvra::logon
