#include "ui/qt/main_window.hpp"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>

#include "logon/w_logon.hpp"
#include "ui/qt/logon_dialog.hpp"

namespace nuvra::ui::qt {

MainWindow::MainWindow(session::Globals& g, host::WorkbenchHost& host, QtServices& services,
                       QtHostUi& ui)
    : g_(g), host_(host), services_(services), ui_(ui) {
    setWindowTitle(QString::fromStdString(g_.g_product_name));
    resize(800, 560);
    build_menus();
    statusBar()->showMessage("Not connected.");
    services_.set_status_sink([this](const std::string& text) {
        statusBar()->showMessage(QString::fromStdString(text));
    });
    ui_.on_menu_status = [this](const host::MenuState& state) { apply(state); };
    apply(host_.menu_state());
}

MainWindow::~MainWindow() {
    services_.set_status_sink(nullptr);
    ui_.on_menu_status = nullptr;
}

void MainWindow::build_menus() {
    QMenu* file = menuBar()->addMenu("&File");
    connect_ = file->addAction("&Connect...", this, [this] { connect_dialog(); });
    instances_ = file->addAction("&Instances...", this, [this] {
        services_.run_event([this] { host_.m_instance_clicked(); });
    });
    disconnect_ = file->addAction("&Disconnect", this, [this] {
        services_.run_event([this] { host_.disconnect_current(); });
    });
    file->addSeparator();
    batch_install_ = file->addAction("Batch &Install...", this,
                                     [this] { not_in_this_build("Batch installation"); });
    batch_reports_ =
        file->addAction("Batch &Reports...", this, [this] { not_in_this_build("Batch reports"); });
    file->addSeparator();
    file->addAction("E&xit", this, [this] { close(); });

    QMenu* window = menuBar()->addMenu("&Window");
    connections_ = window->addAction("&Connections...", this, [this] {
        services_.run_event([this] { host_.open_connection_list(); });
    });
}

void MainWindow::apply(const host::MenuState& state) {
    disconnect_->setEnabled(state.connected);
    connections_->setEnabled(state.connected);
    batch_install_->setVisible(state.batch_shown);
    batch_reports_->setVisible(state.batch_shown);
}

void MainWindow::not_in_this_build(const QString& what) {
    services_.run_event([this, what] {
        services_.MessageBox(g_.g_product_name,
                             (what + " is not part of this build.").toStdString(),
                             runtime::Icon::Information, runtime::Buttons::OK, 1);
    });
}

// The dialog's own events are events of their own: posted work runs in its
// modal loop once the event that posted it has ended, as on the platform.
int MainWindow::connect_dialog() {
    if (logon_) return -1;  // one Connect dialog at a time
    logon::w_logon w(session::Environment{g_, host_, services_});
    LogonDialog dialog(w, services_, this);
    logon_ = &dialog;
    const int result = dialog.run();
    logon_ = nullptr;
    return result;
}

}  // namespace nuvra::ui::qt
