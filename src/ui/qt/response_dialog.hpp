#pragma once
// A response window of the library (such as Change Password) as a modal Qt
// dialog: one widget per control of the model, placed from its geometry. The
// model decides; the dialog shows it and forwards presses to its events.
#include "ui/qt/model_dialog.hpp"

namespace nuvra::ui::qt {

class ResponseDialog : public ModelDialog {
  public:
    // The model must outlive the dialog. Laid out in the Connect window's
    // units, so both look alike.
    ResponseDialog(runtime::Window& w, QtServices& services, QWidget* parent = nullptr);

  protected:
    // Esc and the title bar's close button press the window's Cancel.
    void reject() override;
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* make_widget(runtime::Control& control);

    runtime::Window& w_;
};

}  // namespace nuvra::ui::qt
