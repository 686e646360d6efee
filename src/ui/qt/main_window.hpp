#pragma once
// w_main: the workbench's frame with its menus, status bar and the open
// connections.
#include <QCoreApplication>
#include <QMainWindow>

#include "host/workbench_host.hpp"
#include "session/globals.hpp"
#include "ui/qt/qt_host_ui.hpp"
#include "ui/qt/qt_services.hpp"

class QAction;

namespace nuvra::ui::qt {

class ConnectionsPanel;
class LogonDialog;

class MainWindow : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

  public:
    MainWindow(session::Globals& g, host::WorkbenchHost& host, QtServices& services, QtHostUi& ui);
    ~MainWindow() override;

    // File > Connect...: the Connect dialog for a new connection; its result
    // (1 connected, -1 cancelled). Closed by Setup..., it opens again once the
    // instance set-up has closed.
    int connect_dialog();
    // The Connect dialog while it is open, else nullptr.
    LogonDialog* logon_dialog() const { return logon_; }

    // Menus as the host's state says.
    void apply(const host::MenuState& state);
    // The title and the contents as the open connections are now.
    void show_connections();
    // Help > About's text.
    QString about_text() const;

    ConnectionsPanel& connections() const { return *panel_; }
    QAction* connect_action() const { return connect_; }
    QAction* instances_action() const { return instances_; }
    QAction* disconnect_action() const { return disconnect_; }
    QAction* batch_install_action() const { return batch_install_; }
    QAction* batch_reports_action() const { return batch_reports_; }
    QAction* exit_action() const { return exit_; }
    QAction* connections_action() const { return connections_; }
    QAction* help_contents_action() const { return help_contents_; }
    QAction* about_action() const { return about_; }

  private:
    void build_menus();
    void not_in_this_build(const QString& what);

    session::Globals& g_;
    host::WorkbenchHost& host_;
    QtServices& services_;
    QtHostUi& ui_;
    ConnectionsPanel* panel_;
    LogonDialog* logon_ = nullptr;
    bool connect_after_setup_ = false;
    QAction* connect_ = nullptr;
    QAction* instances_ = nullptr;
    QAction* disconnect_ = nullptr;
    QAction* batch_install_ = nullptr;
    QAction* batch_reports_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* connections_ = nullptr;
    QAction* help_contents_ = nullptr;
    QAction* about_ = nullptr;
};

}  // namespace nuvra::ui::qt
