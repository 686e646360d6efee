#include "ui/qt/control_binding.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/qt/access_keys.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/list_entries.hpp"

namespace nuvra::ui::qt {

namespace {

QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
        // A completion chosen sets the text without an edit signal.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text == to_qt(control_.text())) return;
            from_widget_ = true;
            control_.set_text(text.toStdString());
            from_widget_ = false;
        });
    } else if (auto* list = qobject_cast<QComboBox*>(&widget_)) {
        entries_ = new ListEntries(control_, list);
        list->setModel(entries_);
    } else if (auto* box = qobject_cast<QCheckBox*>(&widget_)) {
        QObject::connect(box, &QCheckBox::toggled, this, [this](bool checked) {
            from_widget_ = true;
            control_.set_checked(checked);
            from_widget_ = false;
        });
    }
}

ControlBinding::~ControlBinding() { control_.observer = nullptr; }

void ControlBinding::show_all() {
    for (auto property :
         {runtime::Property::ItemAdded, runtime::Property::Selection, runtime::Property::Text,
          runtime::Property::Checked, runtime::Property::Enabled, runtime::Property::Visible,
          runtime::Property::Completions})
        show(property);
}

void ControlBinding::show(runtime::Property property) {
    switch (property) {
        case runtime::Property::Text:
            if (auto* edit = qobject_cast<QLineEdit*>(&widget_)) {
                if (edit->text() != to_qt(control_.text())) edit->setText(to_qt(control_.text()));
            } else if (auto* label = qobject_cast<QLabel*>(&widget_)) {
                show_label_text(*label, shown_text(TextKind::Window, control_.text()));
            } else if (auto* button = qobject_cast<QAbstractButton*>(&widget_)) {
                button->setText(shown_text(TextKind::Window, control_.text()));
            }
            return;  // a list shows its text through its selection
        case runtime::Property::Enabled:
            // A label never takes the focus, which is all a disabled label is
            // for: shown disabled, a screen reader would call it unavailable
            // and its access key would not work.
            if (!qobject_cast<QLabel*>(&widget_)) widget_.setEnabled(control_.enabled());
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
        case runtime::Property::ItemAdded:
            show_added_item();
            return;
        case runtime::Property::Selection:
            show_selection();
            return;
        case runtime::Property::Completions:
            show_completions();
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

// Offered as a list below the field, matching what was typed from its start
// in any case, as net service names compare.
void ControlBinding::show_completions() {
    auto* edit = qobject_cast<QLineEdit*>(&widget_);
    if (!edit) return;
    if (control_.completions().empty()) {
        if (QCompleter* old = edit->completer()) {
            edit->setCompleter(nullptr);
            old->deleteLater();
        }
        return;
    }
    QStringList texts;
    for (const auto& text : control_.completions()) texts << to_qt(text);
    auto* completer = new QCompleter(texts, edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setObjectName(edit->objectName() + "_completer");
    if (QCompleter* old = edit->completer()) old->deleteLater();
    edit->setCompleter(completer);
}

void ControlBinding::show_items() {
    if (!entries_) return;
    {
        const QSignalBlocker block(&widget_);
        entries_->show_all();
    }
    show_selection();
}

// Filling a list adds its entries one by one; within one event they are
// shown together when it ends (or when the selection is shown), so a list of
// N entries is one insert, not N, nor the N*N of rebuilding it every time.
void ControlBinding::show_added_item() {
    if (!entries_) return;
    bool in_step = false;
    {
        const QSignalBlocker block(&widget_);
        in_step = entries_->added(control_.last_added() - 1);
    }
    if (!in_step) {
        show_items();  // not in step with the model: show it whole
        return;
    }
    if (catch_up_asked_) return;
    catch_up_asked_ = true;
    services_.when_event_ends(this, [this] {
        catch_up_asked_ = false;
        show_selection();
    });
}

void ControlBinding::show_selection() {
    auto* list = qobject_cast<QComboBox*>(&widget_);
    if (!list) return;
    const QSignalBlocker block(list);
    if (entries_) entries_->catch_up();
    list->setCurrentIndex(control_.selected_index() - 1);  // 0 (none) gives -1
}

bool ControlBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_ && event->type() == QEvent::FocusIn && window_.focused() != &control_ &&
        !window_.closed())
        services_.run_event([this] { window_.set_focus(control_); });
    return QObject::eventFilter(watched, event);
}

}  // namespace nuvra::ui::qt
