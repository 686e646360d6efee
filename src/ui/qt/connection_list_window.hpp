#pragma once
// w_switch_connection: the open connections with what their logons found,
// and the person's switch and disconnect.
#include <QCoreApplication>
#include <QDialog>
#include <vector>

#include "host/connection_row.hpp"
#include "host/workbench_host.hpp"
#include "ui/qt/qt_services.hpp"

class QTableWidget;
class QPushButton;

namespace nuvra::ui::qt {

class ConnectionListWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(ConnectionListWindow)

  public:
    ConnectionListWindow(host::WorkbenchHost& host, QtServices& services,
                         QWidget* parent = nullptr);

    void set_rows(const std::vector<host::ConnectionRow>& rows);
    const std::vector<host::ConnectionRow>& rows() const { return rows_; }
    QTableWidget& table() const { return *table_; }

  protected:
    // Closed by the person: the host's list is closed too.
    void reject() override;

  private:
    int selected_slot() const;
    void update_buttons();

    host::WorkbenchHost& host_;
    QtServices& services_;
    QTableWidget* table_;
    QPushButton* switch_button_;
    QPushButton* disconnect_button_;
    std::vector<host::ConnectionRow> rows_;
};

}  // namespace nuvra::ui::qt
