#pragma once
// The host's windows for the Qt front end: upgrade choice, installation
// progress, the connection list, menu state, instance set-up and help topics.
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <functional>

#include "host/host_ui.hpp"
#include "host/workbench_host.hpp"
#include "ui/qt/connection_list_window.hpp"
#include "ui/qt/help_window.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt {

class QtHostUi : public host::HostUi {
  public:
    explicit QtHostUi(QtServices& services) : services_(services) {}
    ~QtHostUi() override;
    QtHostUi(const QtHostUi&) = delete;
    QtHostUi& operator=(const QtHostUi&) = delete;

    // The host exists only after its front end: the windows need both.
    void attach(host::WorkbenchHost& host, QWidget* frame, std::string product_name);

    std::string choose_upgrade() override;
    void install_progress(const std::string& step) override;
    void show_connection_list(const std::vector<host::ConnectionRow>& rows) override;
    void close_connection_list() override;
    void menu_status(const host::MenuState& state) override;
    void connections_changed() override;
    void edit_instances(const std::vector<host::RememberedInstance>& current,
                        const SaveInstances& save) override;
    void show_help_topic(const std::string& title, const std::string& text) override;

    // The frame's menus follow the host's state.
    std::function<void(const host::MenuState&)> on_menu_status;
    // The frame's contents follow the open connections.
    std::function<void()> on_connections_changed;
    // The instance set-up has closed.
    std::function<void()> on_instances_closed;

    ConnectionListWindow* connection_list() const { return list_; }
    HelpWindow* help_window() const { return help_; }
    QProgressDialog* progress_window() const { return progress_; }

  private:
    QWidget* owner() const;

    QtServices& services_;
    host::WorkbenchHost* host_ = nullptr;
    std::string product_name_ = "Nuvra";
    QPointer<QWidget> frame_;
    QPointer<ConnectionListWindow> list_;
    QPointer<QProgressDialog> progress_;
    QPointer<HelpWindow> help_;
};

}  // namespace nuvra::ui::qt
