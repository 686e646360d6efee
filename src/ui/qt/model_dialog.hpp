#pragma once
// A window of the library as a modal Qt dialog: one widget per control of the
// model, each bound to it and placed from its geometry. The model decides; the
// dialog shows it and forwards a person's actions to its events. A subclass
// makes the widgets, adds them, then follows the model.
#include <QDialog>
#include <map>
#include <string>

#include "runtime/window.hpp"
#include "ui/qt/layout_units.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt {

class ModelDialog : public QDialog {
  public:
    ~ModelDialog() override;

    // F1: the window's topic in the help file; false when it has none.
    virtual bool show_help();

    // The widget that shows a control; nullptr for an unknown name.
    QWidget* widget(const std::string& control_name) const;
    const LayoutScale& scale() const { return scale_; }

  protected:
    // The model must outlive the dialog.
    ModelDialog(runtime::Window& model, QtServices& services, QWidget* parent);

    // Shows control in widget, bound to the model.
    void add(runtime::Control& control, QWidget* widget);
    // Once every control is added: tabbing in the controls' tab order, each
    // label the buddy of the field on its row (screen readers name the field
    // by it, and its access key moves there), and the model's focus and
    // closing shown from now on.
    void follow_model();
    // Shows the focus the model gave a control.
    virtual void show_focus(runtime::Control* control) { move_focus(control); }
    // Gives the control's widget the focus; false when it had it or there is none.
    bool move_focus(runtime::Control* control);

    QtServices& services_;
    LayoutScale scale_;

  private:
    void pair_labels_with_fields();

    runtime::Window& model_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
};

}  // namespace nuvra::ui::qt
