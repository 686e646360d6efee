#pragma once
// The Connect dialog as a modal Qt dialog: one widget per control of the
// model window, placed and styled from the logon layout table. The model
// decides; the dialog shows it and forwards a person's actions to its events.
#include "logon/w_logon.hpp"
#include "ui/qt/model_dialog.hpp"

namespace nuvra::ui::qt {

class LogonDialog : public ModelDialog {
  public:
    // The model must outlive the dialog.
    LogonDialog(logon::w_logon& w, QtServices& services, QWidget* parent = nullptr);

    // Runs the window's open event and moves the dialog where it put the window.
    void open_model();
    // open_model, then modal until the model closes; the model's result (1 or -1).
    int run();

    logon::w_logon& model() const { return w_; }
    // Closed by Setup...: the instance set-up opens next.
    bool setup_chosen() const { return setup_chosen_; }

    // F1 does what the Help button does.
    bool show_help() override;

  protected:
    // Esc and the title bar's close button act as Cancel.
    void reject() override;

    void show_focus(runtime::Control* control) override;
    bool event(QEvent* event) override;

  private:
    QWidget* make_widget(runtime::Control& control);
    // Every widget's colours from the application's palette.
    void colour();

    logon::w_logon& w_;
    bool setup_chosen_ = false;
};

}  // namespace nuvra::ui::qt
