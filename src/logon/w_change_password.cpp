#include "logon/w_change_password.hpp"

#include "session/help_topics.hpp"

namespace nuvra::logon {

namespace {

void place(runtime::Control& c, int x, int y, int width, int height) {
    c.geometry = {x, y, width, height};
}

}  // namespace

w_change_password::w_change_password(session::Environment env, const std::string& user)
    : env_(env) {
    title = "Change Password";
    help_context = session::kHelpChangePassword;
    geometry = {0, 0, 1400, 700};
    for (runtime::Control* c : {&st_message, &st_new, &sle_new_passwd, &st_confirm,
                                &sle_confirm_passwd, &cb_ok, &cb_cancel})
        register_control(*c);
    // Plain labels: they never take the focus (no tab order), and are drawn
    // as text to read, not as controls out of use.
    for (runtime::Control* c : {&st_message, &st_new, &st_confirm})
        c->background_color = background_color;
    place(st_message, 60, 60, 1280, 80);
    place(st_new, 60, 210, 480, 80);
    place(sle_new_passwd, 560, 200, 780, 85);
    place(st_confirm, 60, 330, 480, 80);
    place(sle_confirm_passwd, 560, 320, 780, 85);
    place(cb_ok, 560, 490, 360, 100);
    place(cb_cancel, 980, 490, 360, 100);
    st_message.set_text("The password of " + user + " has expired.");
    st_new.set_text("New password:");
    st_confirm.set_text("Confirm password:");
    for (runtime::Control* c : {&sle_new_passwd, &sle_confirm_passwd}) {
        c->password = true;
        c->border = true;
    }
    sle_new_passwd.tab_order = 10;
    sle_confirm_passwd.tab_order = 20;
    cb_ok.tab_order = 30;
    cb_cancel.tab_order = 40;
    cb_ok.set_text("OK");
    cb_ok.default_button = true;
    cb_cancel.set_text("Cancel");
    cb_cancel.cancel_button = true;
}

void w_change_password::open() { sle_new_passwd.SetFocus(); }

void w_change_password::cb_ok_clicked() {
    const std::string title = env_.g.g_product_name + " Change Password";
    if (sle_new_passwd.text().empty()) {
        env_.services.MessageBox(title, "Enter the new password.");
        sle_new_passwd.SetFocus();
        return;
    }
    if (sle_new_passwd.text() != sle_confirm_passwd.text()) {
        env_.services.MessageBox(title, "The two passwords differ. Type the new password twice.");
        // Both typed again from the start: which of them was mistyped is unknown.
        sle_new_passwd.set_text("");
        sle_confirm_passwd.set_text("");
        sle_new_passwd.SetFocus();
        return;
    }
    CloseWithReturn(env_.g.message, 1);
}

void w_change_password::cb_cancel_clicked() { CloseWithReturn(env_.g.message, -1); }

void w_change_password::clicked(runtime::Control& control) {
    if (&control == &cb_ok) cb_ok_clicked();
    if (&control == &cb_cancel) cb_cancel_clicked();
}

}  // namespace nuvra::logon
