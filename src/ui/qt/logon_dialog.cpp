#include "ui/qt/logon_dialog.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "logon/w_logon_layout.hpp"
#include "ui/qt/layout_units.hpp"
#include "ui/qt/logon_fonts.hpp"
#include "ui/qt/palette_colours.hpp"
#include "ui/qt/whole_text_tip.hpp"

namespace nuvra::ui::qt {

namespace {

// Colours for the whole widget, from the palette in use. Labels and frames
// are disabled in the model only so that they never take the focus; their
// colours are those of any text.
void paint(QWidget& widget, const ControlColours& colours) {
    QPalette palette = widget.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, colours.background);
        palette.setColor(group, QPalette::Base, colours.background);
        palette.setColor(group, QPalette::Button, colours.background);
        palette.setColor(group, QPalette::WindowText, colours.text);
        palette.setColor(group, QPalette::Text, colours.text);
        palette.setColor(group, QPalette::ButtonText, colours.text);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QLabel* make_label(const runtime::Control& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    if (control.border) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The product name and version stand centred in the title box.
    const bool title =
        control.name() == "st_product_name" || control.name() == "st_product_version";
    label->setAlignment(title ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

LogonDialog::LogonDialog(logon::w_logon& w, QtServices& services, QWidget* parent)
    : ModelDialog(w, services, parent), w_(w) {
    setAutoFillBackground(true);
    // Created in the table's top-to-bottom order, so frames lie behind the
    // rows drawn on them.
    for (const logon::ControlLayout& entry : logon::logon_control_layout())
        if (runtime::Control* control = w_.find(std::string(entry.name)))
            add(*control, make_widget(*control));
    follow_model();
    colour();
}

void LogonDialog::colour() {
    const QPalette theme = QApplication::palette();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, logon_window_colour(w_.background_color, theme));
    setPalette(palette);
    for (runtime::Control* control : w_.controls())
        if (QWidget* shown = widget(control->name()))
            paint(*shown, logon_control_colours(*control, theme));
}

bool LogonDialog::event(QEvent* event) {
    // The desktop changed its theme: the window follows.
    if (event->type() == QEvent::ApplicationPaletteChange) colour();
    return ModelDialog::event(event);
}

bool LogonDialog::show_help() {
    // What the Help button does.
    if (!w_.closed()) services_.run_event([this] { w_.click(w_.cb_1); });
    return true;
}

QWidget* LogonDialog::make_widget(runtime::Control& control) {
    QWidget* widget = nullptr;
    QRect place = scale_.to_pixels(control.geometry);
    switch (control.kind()) {
        case runtime::ControlKind::StaticText:
            widget = make_label(control, this);
            break;
        case runtime::ControlKind::SingleLineEdit: {
            auto* edit = new QLineEdit(this);
            if (control.password) edit->setEchoMode(QLineEdit::Password);
            // Every field takes the whole text and scrolls, whatever the layout
            // says of scrolling: Oracle user names reach 128 bytes, passwords
            // 1024, and a key a person typed is never dropped.
            widget = edit;
            break;
        }
        case runtime::ControlKind::DropDownListBox: {
            // Picked from, never typed into, and shown in the model's order.
            auto* list = new QComboBox(this);
            list->setEditable(control.allow_edit);
            list->setInsertPolicy(QComboBox::NoInsert);
            // The layout height is that of the list dropped down; closed, the
            // box is as tall as an entry field.
            const int closed = scale_.to_pixels({0, 0, 0, 85}).height();
            const int row = std::max(1, list->fontMetrics().height() + 2);
            list->setMaxVisibleItems(std::max(1, (place.height() - closed) / row));
            place.setHeight(closed);
            widget = list;
            break;
        }
        case runtime::ControlKind::CheckBox:
            widget = new QCheckBox(this);
            break;
        case runtime::ControlKind::CommandButton: {
            auto* button = new QPushButton(this);
            button->setDefault(control.default_button);
            runtime::Control* model = &control;
            connect(button, &QPushButton::clicked, this, [this, model] {
                if (w_.closed()) return;
                services_.run_event([this, model] { w_.click(*model); });
                if (model == &w_.cb_define && w_.closed()) setup_chosen_ = true;
            });
            widget = button;
            break;
        }
    }
    widget->setObjectName(QString::fromStdString(control.name()));
    widget->setGeometry(place);
    widget->setFont(to_qt(control.font));
    if (control.tab_order == 0) widget->setFocusPolicy(Qt::NoFocus);

    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        tip_whole_entry(*list);
        runtime::Control* model = &control;
        // Only another entry is a change of selection: choosing the shown
        // one again leaves what the person has typed alone.
        connect(list, &QComboBox::activated, this, [this, model](int index) {
            if (index + 1 == model->selected_index()) return;
            services_.run_event([this, model, index] {
                model->SelectItem(index + 1);
                w_.ddlb_instance_selectionchanged(index + 1);
            });
        });
    }
    return widget;
}

void LogonDialog::show_focus(runtime::Control* control) {
    // After a message box the dialog is not active yet: it takes the focus back.
    if (move_focus(control) && isVisible() && !isActiveWindow()) activateWindow();
}

void LogonDialog::open_model() {
    services_.run_event([this] { w_.open(); });
    move(scale_.to_pixels(w_.geometry).topLeft());
}

int LogonDialog::run() {
    open_model();
    if (w_.closed()) return static_cast<int>(w_.result().value_or(-1));
    exec();
    return static_cast<int>(w_.result().value_or(-1));
}

void LogonDialog::reject() {
    if (w_.closed()) {
        QDialog::done(static_cast<int>(w_.result().value_or(-1)));
        return;
    }
    services_.run_event([this] { w_.click(w_.cb_cancel); });
}

}  // namespace nuvra::ui::qt
