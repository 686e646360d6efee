#pragma once
// Change Password: asked for when the server says the password has expired
// (ORA-28001). The new password is typed twice; the logon then changes it in
// one step with the old one and goes on.
#include <string>

#include "runtime/control.hpp"
#include "runtime/window.hpp"
#include "session/environment.hpp"

namespace nuvra::logon {

class w_change_password : public runtime::Window {
  public:
    // user: the user ID as typed, shown so the person knows whose password it is.
    w_change_password(session::Environment env, const std::string& user);

    runtime::Control st_message{"st_message", runtime::ControlKind::StaticText};
    runtime::Control st_new{"st_new", runtime::ControlKind::StaticText};
    runtime::Control sle_new_passwd{"sle_new_passwd", runtime::ControlKind::SingleLineEdit};
    runtime::Control st_confirm{"st_confirm", runtime::ControlKind::StaticText};
    runtime::Control sle_confirm_passwd{"sle_confirm_passwd", runtime::ControlKind::SingleLineEdit};
    runtime::Control cb_ok{"cb_ok", runtime::ControlKind::CommandButton};
    runtime::Control cb_cancel{"cb_cancel", runtime::ControlKind::CommandButton};

    // Events.
    void open();
    // Closes with 1 when both entries hold the same, non-empty password.
    void cb_ok_clicked();
    void cb_cancel_clicked();
    void clicked(runtime::Control& control) override;

    // What the person chose, once the window closed with 1.
    const std::string& new_password() const { return sle_new_passwd.text(); }

  private:
    session::Environment env_;
};

}  // namespace nuvra::logon
