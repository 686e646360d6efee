#pragma once
// The Connect dialog: pick a remembered instance, enter connect string, user ID
// and password, and connect one of the host's connection slots.
#include <functional>
#include <string>

#include "runtime/control.hpp"
#include "runtime/window.hpp"
#include "session/environment.hpp"

namespace nuvra::logon {

class w_logon;

// The Connect button's event. The connect sequence builds on this window
// from the layer above; whoever makes the window hands it in, so that this
// layer links nothing above its own.
using ConnectEvent = std::function<void(w_logon&)>;

class w_logon : public runtime::Window {
  public:
    // The create event. An empty connect_event leaves Connect without effect.
    w_logon(session::Environment env, ConnectEvent connect_event);
    ~w_logon() override;  // the destroy event

    // Controls, as the layout table lists them.
    runtime::Control st_product_name{"st_product_name", runtime::ControlKind::StaticText};
    runtime::Control st_product_version{"st_product_version", runtime::ControlKind::StaticText};
    runtime::Control st_6{"st_6", runtime::ControlKind::StaticText};
    runtime::Control st_1{"st_1", runtime::ControlKind::StaticText};
    runtime::Control ddlb_instance{"ddlb_instance", runtime::ControlKind::DropDownListBox};
    runtime::Control st_2{"st_2", runtime::ControlKind::StaticText};
    runtime::Control sle_server{"sle_server", runtime::ControlKind::SingleLineEdit};
    runtime::Control st_3{"st_3", runtime::ControlKind::StaticText};
    runtime::Control sle_usrid{"sle_usrid", runtime::ControlKind::SingleLineEdit};
    runtime::Control st_4{"st_4", runtime::ControlKind::StaticText};
    runtime::Control sle_passwd{"sle_passwd", runtime::ControlKind::SingleLineEdit};
    runtime::Control st_7{"st_7", runtime::ControlKind::StaticText};
    runtime::Control cbx_1{"cbx_1", runtime::ControlKind::CheckBox};
    runtime::Control cb_ok{"cb_ok", runtime::ControlKind::CommandButton};
    runtime::Control cb_define{"cb_define", runtime::ControlKind::CommandButton};
    runtime::Control cb_1{"cb_1", runtime::ControlKind::CommandButton};
    runtime::Control cb_cancel{"cb_cancel", runtime::ControlKind::CommandButton};

    // Instance variables.
    int ii_trans_index = 0;
    int ii_existing_trans_index = 0;
    std::string i_version;
    std::string i_option;

    // Events.
    void open();
    void ddlb_instance_selectionchanged(int index);
    void cb_1_clicked();       // Help
    void cb_define_clicked();  // Setup...
    void cb_cancel_clicked();
    void cb_ok_clicked();  // Connect: runs the connect event

    // Window functions.
    void wf_disconnect(int ai_trans_index);
    // Ends the logon event that did not close the window: the status bar and
    // the active slot name a connection that exists, after saying that the
    // connect was cancelled when it was.
    void settle_current_connection(bool cancelled = false);

    // Forwards a person's click to the control's clicked event.
    void click(runtime::Control& control);

    session::Environment env;

  protected:
    void getfocus(runtime::Control& control) override;

  private:
    ConnectEvent connect_event_;
};

}  // namespace nuvra::logon
