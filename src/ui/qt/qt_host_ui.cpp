#include "ui/qt/qt_host_ui.hpp"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "host/help_file.hpp"
#include "session/help_topics.hpp"
#include "ui/qt/connection_list_window.hpp"
#include "ui/qt/help_key.hpp"
#include "ui/qt/instances_dialog.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/upgrade_dialog.hpp"

namespace nuvra::ui::qt {

QtHostUi::~QtHostUi() {
    delete list_;
    delete progress_;
    delete help_;
}

void QtHostUi::attach(host::WorkbenchHost& host, QWidget* frame, std::string product_name) {
    host_ = &host;
    product_name_ = std::move(product_name);
    frame_ = frame;
}

// Windows opened from inside a modal dialog belong to it, so the person can use them.
QWidget* QtHostUi::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return frame_;
}

std::string QtHostUi::choose_upgrade() { return qt::choose_upgrade(owner(), product_name_); }

void QtHostUi::install_progress(const std::string& step) {
    if (!progress_) {
        progress_ = new QProgressDialog(owner());
        progress_->setWindowTitle(shown_text(TextKind::Title, product_name_ + " Installation"));
        progress_->setCancelButton(nullptr);
        progress_->setRange(0, 0);  // the steps are not counted in advance
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setLabelText(shown_text(TextKind::Progress, step));
    progress_->show();
    progress_->repaint();  // the work blocks the event loop until it ends
    // Gone once the event doing the work has ended.
    QTimer::singleShot(0, progress_.data(), [window = progress_] {
        if (window) window->hide();
    });
}

void QtHostUi::show_connection_list(const std::vector<host::ConnectionRow>& rows) {
    if (!host_) return;
    if (!list_) {
        list_ = new ConnectionListWindow(*host_, services_, frame_);
        set_help_topic(*list_, session::kHelpConnections);
    }
    list_->set_rows(rows);
    list_->show();
    list_->raise();
}

void QtHostUi::close_connection_list() {
    if (list_) list_->hide();
}

void QtHostUi::menu_status(const host::MenuState& state) {
    if (on_menu_status) on_menu_status(state);
}

void QtHostUi::connections_changed() {
    if (on_connections_changed) on_connections_changed();
}

void QtHostUi::edit_instances(const std::vector<host::RememberedInstance>& current,
                              const SaveInstances& save) {
    {
        InstanceFormTools tools;
        if (host_) {
            tools.aliases = host_->tns_aliases();
            tools.test = [host = host_](const host::RememberedInstance& instance) {
                host->test_instance(instance);
            };
        }
        InstancesDialog dialog(current, save, owner(), std::move(tools));
        set_help_topic(dialog, session::kHelpInstances);
        dialog.exec();
    }
    if (on_instances_closed) on_instances_closed();
}

void QtHostUi::show_help_topic(const std::string& title, const std::string& text) {
    if (help_ && help_->parentWidget() != owner()) delete help_;
    if (!help_) {
        help_ = new HelpWindow([this](long topic) { open_help_topic(services_, topic); }, owner());
    }
    // Every topic of the file, so that a topic's mention of another links to it.
    std::vector<HelpLink> topics;
    if (host_)
        for (const host::HelpIndexEntry& entry : host::help_index(host_->help_file()))
            topics.push_back({entry.context, QString::fromStdString(entry.title)});
    help_->show_topic(QString::fromStdString(title), QString::fromStdString(text), topics);
    help_->show();
    help_->raise();
}

}  // namespace nuvra::ui::qt
