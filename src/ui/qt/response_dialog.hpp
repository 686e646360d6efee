#pragma once
// A response window of the library (such as Change Password) as a modal Qt
// dialog: one widget per control of the model, placed from its geometry. The
// model decides; the dialog shows it and forwards presses to its events.
#include <QDialog>
#include <map>
#include <string>

#include "runtime/window.hpp"
#include "ui/qt/layout_units.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt {

class ResponseDialog : public QDialog {
  public:
    // The model must outlive the dialog.
    ResponseDialog(runtime::Window& w, QtServices& services, QWidget* parent = nullptr);
    ~ResponseDialog() override;

    // The widget that shows a control; nullptr for an unknown name.
    QWidget* widget(const std::string& control_name) const;

  protected:
    // Esc and the title bar's close button press the window's Cancel.
    void reject() override;
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* make_widget(runtime::Control& control);

    runtime::Window& w_;
    QtServices& services_;
    LayoutScale scale_;  // the Connect window's, so both look alike
    std::map<std::string, QWidget*, std::less<>> widgets_;
};

}  // namespace nuvra::ui::qt
