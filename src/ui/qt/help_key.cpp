#include "ui/qt/help_key.hpp"

#include <QKeyEvent>
#include <QWidget>

#include "ui/qt/model_dialog.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt {

namespace {

constexpr const char* kTopicProperty = "nuvra_help_topic";
constexpr int kHelpContext = 1;   // WinHelp's HELP_CONTEXT
constexpr int kHelpContents = 3;  // HELP_CONTENTS

}  // namespace

void set_help_topic(QWidget& window, long topic) {
    window.setProperty(kTopicProperty, QVariant::fromValue(static_cast<qlonglong>(topic)));
}

void open_help_topic(QtServices& services, long topic) {
    services.run_event([&services, topic] {
        services.ShowHelp(0, services.help_file(),
                          topic == kHelpContentsTopic ? kHelpContents : kHelpContext, topic);
    });
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    for (QWidget* window = widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* dialog = dynamic_cast<ModelDialog*>(window); dialog && dialog->show_help())
            return true;
        const QVariant topic = window->property(kTopicProperty);
        if (!topic.isValid()) continue;
        open_help_topic(services_, static_cast<long>(topic.toLongLong()));
        return true;
    }
    return false;
}

}  // namespace nuvra::ui::qt
