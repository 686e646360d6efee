#include "ui/qt/control_binding.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace nuvra::ui::qt {

namespace {

QString to_qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ControlBinding::ControlBinding(runtime::Window& window, runtime::Control& control, QWidget& widget,
                               QtServices& services)
    : QObject(&widget), window_(window), control_(control), widget_(widget), services_(services) {
    control_.observer = [this](runtime::Control&, runtime::Property property) {
        if (!from_widget_) show(property);
    };
    widget_.installEventFilter(this);

    // Typing changes the model's text without running an event, as on the platform.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_)) {
        QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            from_widget_ = true;
            control_.set_text(text.toStdString());
            from_widget_ = false;
        });
    } else if (auto* box = qobject_cast<QCheckBox*>(&widget_)) {
        QObject::connect(box, &QCheckBox::toggled, this, [this](bool checked) {
            from_widget_ = true;
            control_.set_checked(checked);
            from_widget_ = false;
        });
    }
}

ControlBinding::~ControlBinding() { control_.observer = nullptr; }

namespace {

// A label's text is never cut: where the face this machine has runs wider
// than the one the window was laid out for, a narrow cut of it is used, and
// only then a smaller size.
void fit_font(QLabel& label, int points) {
    QFont font = label.font();
    font.setPointSize(points);
    const int room = label.contentsRect().width();
    const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(label.text()) <= room; };
    if (!fits()) font.setFamilies({"Arial Narrow", "Liberation Sans Narrow", font.family()});
    while (font.pointSize() > 6 && !fits()) font.setPointSize(font.pointSize() - 1);
    label.setFont(font);
}

}  // namespace

void ControlBinding::show_all() {
    for (auto property :
         {runtime::Property::Items, runtime::Property::Selection, runtime::Property::Text,
          runtime::Property::Checked, runtime::Property::Enabled, runtime::Property::Visible})
        show(property);
}

void ControlBinding::show(runtime::Property property) {
    switch (property) {
        case runtime::Property::Text:
            if (auto* edit = qobject_cast<QLineEdit*>(&widget_)) {
                if (edit->text() != to_qt(control_.text())) edit->setText(to_qt(control_.text()));
            } else if (auto* label = qobject_cast<QLabel*>(&widget_)) {
                label->setText(to_qt(control_.text()));
                fit_font(*label, control_.font.points);
            } else if (auto* button = qobject_cast<QAbstractButton*>(&widget_)) {
                button->setText(to_qt(control_.text()));
            }
            return;  // a list shows its text through its selection
        case runtime::Property::Enabled:
            widget_.setEnabled(control_.enabled());
            return;
        case runtime::Property::Visible:
            // Only a hidden control is hidden explicitly: showing a child of a
            // window not yet shown would open it as a window of its own.
            if (widget_.isHidden() == control_.visible()) widget_.setVisible(control_.visible());
            return;
        case runtime::Property::Checked:
            if (auto* box = qobject_cast<QCheckBox*>(&widget_)) {
                const QSignalBlocker block(box);
                box->setChecked(control_.checked());
            }
            return;
        case runtime::Property::Items:
            show_items();
            return;
        case runtime::Property::Selection:
            show_selection();
            return;
        case runtime::Property::SelectedText:
            if (auto* edit = qobject_cast<QLineEdit*>(&widget_)) {
                const QSignalBlocker block(edit);
                if (control_.selected_length() > 0)
                    edit->setSelection(control_.selected_start() - 1, control_.selected_length());
                else
                    edit->deselect();
            }
            return;
    }
}

void ControlBinding::show_items() {
    auto* list = qobject_cast<QComboBox*>(&widget_);
    if (!list) return;
    const QSignalBlocker block(list);
    list->clear();
    for (const auto& item : control_.items()) list->addItem(to_qt(item));
    show_selection();
}

void ControlBinding::show_selection() {
    auto* list = qobject_cast<QComboBox*>(&widget_);
    if (!list) return;
    const QSignalBlocker block(list);
    list->setCurrentIndex(control_.selected_index() - 1);  // 0 (none) gives -1
}

bool ControlBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_ && event->type() == QEvent::FocusIn && window_.focused() != &control_ &&
        !window_.closed())
        services_.run_event([this] { window_.set_focus(control_); });
    return QObject::eventFilter(watched, event);
}

}  // namespace nuvra::ui::qt
