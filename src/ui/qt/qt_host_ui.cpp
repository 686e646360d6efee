#include "ui/qt/qt_host_ui.hpp"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/qt/connection_list_window.hpp"
#include "ui/qt/instances_dialog.hpp"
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
        progress_->setWindowTitle(QString::fromStdString(product_name_ + " Installation"));
        progress_->setCancelButton(nullptr);
        progress_->setRange(0, 0);  // the steps are not counted in advance
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setLabelText(QString::fromStdString(step));
    progress_->show();
    progress_->repaint();  // the work blocks the event loop until it ends
    // Gone once the event doing the work has ended.
    QTimer::singleShot(0, progress_.data(), [window = progress_] {
        if (window) window->hide();
    });
}

void QtHostUi::show_connection_list(const std::vector<host::ConnectionRow>& rows) {
    if (!host_) return;
    if (!list_) list_ = new ConnectionListWindow(*host_, services_, frame_);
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
        dialog.exec();
    }
    if (on_instances_closed) on_instances_closed();
}

namespace {

// The help file is written in lines of its own: shown as written, never
// wrapped a second time, in a window wide enough for its longest line (up to
// the screen's width).
void fit_to_lines(QDialog& window, QPlainTextEdit& view) {
    int widest = 0;
    const QFontMetrics metrics(view.font());
    for (const QString& line : view.toPlainText().split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int chrome =
        2 * view.frameWidth() + 2 * static_cast<int>(std::ceil(view.document()->documentMargin())) +
        view.verticalScrollBar()->sizeHint().width() + window.layout()->contentsMargins().left() +
        window.layout()->contentsMargins().right() + 4;
    int width = widest + chrome;
    if (const QScreen* screen = window.screen())
        width = std::min(width, screen->availableGeometry().width());
    window.resize(std::max(width, 320), std::max(window.height(), 420));
}

}  // namespace

void QtHostUi::show_help_topic(const std::string& title, const std::string& text) {
    if (help_ && help_->parentWidget() != owner()) delete help_;
    if (!help_) {
        help_ = new QDialog(owner());
        help_->setModal(false);
        auto* view = new QPlainTextEdit(help_);
        view->setObjectName("help_text");
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto* layout = new QVBoxLayout(help_);
        layout->addWidget(view);
    }
    help_->setWindowTitle(QString::fromStdString(title));
    auto* view = help_->findChild<QPlainTextEdit*>("help_text");
    view->setPlainText(QString::fromStdString(text));
    fit_to_lines(*help_, *view);
    help_->show();
    help_->raise();
}

}  // namespace nuvra::ui::qt
