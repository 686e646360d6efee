#pragma once
// Keeps one model control and the Qt widget that shows it in step, both ways:
// what a person types or ticks reaches the model at once, and what an event
// changes in the model shows at once.
#include <QObject>
#include <QWidget>
#include <functional>

#include "runtime/control.hpp"
#include "runtime/window.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt {

class ListEntries;

class ControlBinding : public QObject {
  public:
    ControlBinding(runtime::Window& window, runtime::Control& control, QWidget& widget,
                   QtServices& services);
    ~ControlBinding() override;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    runtime::Control& control() const { return control_; }
    QWidget& widget() const { return widget_; }

    // Shows every property of the model control.
    void show_all();

  protected:
    // The widget's focus-in runs the model's focus move (and got-focus event).
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show(runtime::Property property);
    void show_items();
    void show_completions();
    void show_added_item();
    void show_selection();

    runtime::Window& window_;
    runtime::Control& control_;
    QWidget& widget_;
    QtServices& services_;
    ListEntries* entries_ = nullptr;  // a list's entries, owned by its widget
    bool from_widget_ = false;        // a change the widget itself made: not shown back
    bool catch_up_asked_ = false;     // added entries wait for the event's end
};

}  // namespace nuvra::ui::qt
