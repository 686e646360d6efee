#include "ui/qt/response_dialog.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nuvra::ui::qt {

ResponseDialog::ResponseDialog(runtime::Window& w, QtServices& services, QWidget* parent)
    : ModelDialog(w, services, parent), w_(w) {
    for (runtime::Control* control : w_.controls()) add(*control, make_widget(*control));
    follow_model();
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

void ResponseDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    move_focus(w_.focused());  // the focus the open event gave
}

void ResponseDialog::reject() {
    if (w_.closed()) {
        QDialog::done(static_cast<int>(w_.result().value_or(-1)));
        return;
    }
    services_.run_event([this] { w_.press_cancel_button(); });
}

}  // namespace nuvra::ui::qt
