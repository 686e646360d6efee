#pragma once
// The main window's contents: the current connection with what its logon
// found, and every open connection.
#include <QCoreApplication>
#include <QWidget>
#include <vector>

#include "host/connection_row.hpp"

class QLabel;
class QTableWidget;

namespace nuvra::ui::qt {

class ConnectionsPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ConnectionsPanel)

  public:
    explicit ConnectionsPanel(QWidget* parent = nullptr);

    void show_rows(const std::vector<host::ConnectionRow>& rows);

    // "Not connected." when there is no current connection.
    const QLabel& state() const { return *state_; }
    // Database, User, Release, DBA, Block size, Multiblock read count;
    // nullptr for any other field.
    const QLabel* value(const QString& field) const;
    QTableWidget& table() const { return *table_; }

  private:
    QLabel* state_;
    QWidget* details_;
    std::vector<std::pair<QString, QLabel*>> values_;
    QTableWidget* table_;
};

// The current connection as the window title names it: "USER@DATABASE".
QString connection_name(const host::ConnectionRow& row);

}  // namespace nuvra::ui::qt
