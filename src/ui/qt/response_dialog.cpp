#include "ui/qt/response_dialog.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "ui/qt/control_binding.hpp"
#include "ui/qt/layout_units.hpp"

namespace nuvra::ui::qt {

ResponseDialog::ResponseDialog(runtime::Window& w, QtServices& services, QWidget* parent)
    : QDialog(parent), w_(w), services_(services), scale_(logon_layout_scale()) {
    setWindowTitle(QString::fromStdString(w_.title));
    setModal(true);
    setFixedSize(scale_.to_pixels(w_.geometry).size());
    std::vector<runtime::Control*> order;
    for (runtime::Control* control : w_.controls()) {
        QWidget* widget = make_widget(*control);
        widgets_.emplace(control->name(), widget);
        (new ControlBinding(w_, *control, *widget, services_))->show_all();
        if (control->tab_order > 0) order.push_back(control);
    }
    std::ranges::stable_sort(order, {}, &runtime::Control::tab_order);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(widget(order[i - 1]->name()), widget(order[i]->name()));
    w_.focus_observer = [this](runtime::Control* control) {
        if (QWidget* target = control ? widget(control->name()) : nullptr)
            if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
    };
    w_.close_observer = [this](double result) { done(static_cast<int>(result)); };
}

ResponseDialog::~ResponseDialog() {
    w_.focus_observer = nullptr;
    w_.close_observer = nullptr;
    for (runtime::Control* control : w_.controls()) control->observer = nullptr;
}

QWidget* ResponseDialog::make_widget(runtime::Control& control) {
    QWidget* widget = nullptr;
    switch (control.kind()) {
        case runtime::ControlKind::SingleLineEdit: {
            auto* edit = new QLineEdit(this);
            if (control.password) edit->setEchoMode(QLineEdit::Password);
            widget = edit;
            break;
        }
        case runtime::ControlKind::CommandButton: {
            auto* button = new QPushButton(this);
            button->setDefault(control.default_button);
            button->setAutoDefault(false);
            runtime::Control* model = &control;
            connect(button, &QPushButton::clicked, this, [this, model] {
                if (!w_.closed()) services_.run_event([this, model] { w_.clicked(*model); });
            });
            widget = button;
            break;
        }
        default: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
    }
    widget->setObjectName(QString::fromStdString(control.name()));
    widget->setGeometry(scale_.to_pixels(control.geometry));
    if (control.tab_order == 0) widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

QWidget* ResponseDialog::widget(const std::string& control_name) const {
    const auto found = widgets_.find(control_name);
    return found == widgets_.end() ? nullptr : found->second;
}

void ResponseDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus the open event gave.
    if (runtime::Control* focused = w_.focused())
        if (QWidget* target = widget(focused->name())) target->setFocus(Qt::OtherFocusReason);
}

void ResponseDialog::reject() {
    if (w_.closed()) {
        QDialog::done(static_cast<int>(w_.result().value_or(-1)));
        return;
    }
    services_.run_event([this] { w_.press_cancel_button(); });
}

}  // namespace nuvra::ui::qt
