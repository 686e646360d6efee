#include "ui/qt/main_window.hpp"

#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "connect/connect_sequence.hpp"
#include "host/w_switch_connection.hpp"
#include "logon/w_logon.hpp"
#include "runtime/strings.hpp"
#include "ui/qt/connections_panel.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/logon_dialog.hpp"

namespace nuvra::ui::qt {

namespace {

constexpr int kHelpContents = 3;  // WinHelp's HELP_CONTENTS

}  // namespace

MainWindow::MainWindow(session::Globals& g, host::WorkbenchHost& host, QtServices& services,
                       QtHostUi& ui)
    : g_(g), host_(host), services_(services), ui_(ui), panel_(new ConnectionsPanel(this)) {
    setCentralWidget(panel_);
    resize(800, 560);
    build_menus();
    statusBar()->showMessage(shown_text(TextKind::Status, "Not connected."));
    services_.set_status_sink([this](const std::string& text) {
        statusBar()->showMessage(shown_text(TextKind::Status, text));
    });
    ui_.on_menu_status = [this](const host::MenuState& state) { apply(state); };
    ui_.on_connections_changed = [this] { show_connections(); };
    ui_.on_instances_closed = [this] {
        if (!connect_after_setup_) return;
        connect_after_setup_ = false;
        // Once the event that ran the set-up has ended.
        QTimer::singleShot(0, this, [this] { connect_dialog(); });
    };
    apply(host_.menu_state());
    show_connections();
}

MainWindow::~MainWindow() {
    services_.set_status_sink(nullptr);
    ui_.on_menu_status = nullptr;
    ui_.on_connections_changed = nullptr;
    ui_.on_instances_closed = nullptr;
}

void MainWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    connect_ = file->addAction(tr("&Connect..."), this, [this] { connect_dialog(); });
    connect_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    instances_ = file->addAction(tr("&Instances..."), this, [this] {
        services_.run_event([this] { host_.open_instance_setup(); });
    });
    disconnect_ = file->addAction(tr("&Disconnect"), this, [this] {
        services_.run_event([this] { host_.disconnect_current(); });
    });
    file->addSeparator();
    batch_install_ = file->addAction(tr("Batch &Install..."), this,
                                     [this] { not_in_this_build(tr("Batch installation")); });
    batch_reports_ = file->addAction(tr("Batch &Reports..."), this,
                                     [this] { not_in_this_build(tr("Batch reports")); });
    file->addSeparator();
    exit_ = file->addAction(tr("E&xit"), this, [this] { close(); });
    exit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    connections_ = window->addAction(tr("&Connections..."), this, [this] {
        services_.run_event([this] { host_.open_connection_list(); });
    });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help_contents_ = help->addAction(tr("&Contents"), this, [this] {
        services_.run_event([this] {
            services_.ShowHelp(host_.main_window_handle(), host_.help_file(), kHelpContents, 0);
        });
    });
    help_contents_->setShortcut(QKeySequence::HelpContents);
    const QString product = QString::fromStdString(g_.g_product_name);
    about_ = help->addAction(tr("&About %1").arg(product), this, [this, product] {
        QMessageBox::about(this, tr("About %1").arg(product), about_text());
    });
}

void MainWindow::apply(const host::MenuState& state) {
    disconnect_->setEnabled(state.connected);
    connections_->setEnabled(state.connected);
    batch_install_->setVisible(state.batch_shown);
    batch_reports_->setVisible(state.batch_shown);
}

void MainWindow::show_connections() {
    const std::vector<host::ConnectionRow> rows = host::connection_rows(g_);
    panel_->show_rows(rows);
    QString title = QString::fromStdString(g_.g_product_name);
    const auto current = std::ranges::find(rows, true, &host::ConnectionRow::active);
    if (current != rows.end()) title += " - " + connection_name(*current);
    setWindowTitle(title);
}

QString MainWindow::about_text() const {
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    QString version;
    if (g_.g_nuvra_version)
        version = text(runtime::String(*g_.g_nuvra_version, "##0.0", g_.decimal_separator));
    const QString servers =
        g_.db_interfaces ? text(g_.db_interfaces->local_servers().string()) : QString();
    return tr("%1 %2Version %3%4\nA workbench for tuning SQL on Oracle databases.\n\n"
              "Licensed under the Apache License, Version 2.0.\n\n"
              "INI file: %5\nLocal servers: %6\nHelp file: %7")
        .arg(text(g_.g_product_name), text(g_.gs_product_status), version,
             text(g_.gs_product_release), text(g_.ini_path()), servers, text(host_.help_file()));
}

void MainWindow::not_in_this_build(const QString& what) {
    services_.run_event([this, what] {
        services_.MessageBox(g_.g_product_name,
                             tr("%1 is not part of this build.").arg(what).toStdString(),
                             runtime::Icon::Information, runtime::Buttons::OK, 1);
    });
}

// The dialog's own events are events of their own: posted work runs in its
// modal loop once the event that posted it has ended, as on the platform.
int MainWindow::connect_dialog() {
    if (logon_) return -1;  // one Connect dialog at a time
    logon::w_logon w(session::Environment{g_, host_, services_}, connect::run_connect_sequence);
    LogonDialog dialog(w, services_, this);
    logon_ = &dialog;
    const int result = dialog.run();
    logon_ = nullptr;
    connect_after_setup_ = dialog.setup_chosen();
    show_connections();
    return result;
}

}  // namespace nuvra::ui::qt
