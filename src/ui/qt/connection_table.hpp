#pragma once
// A table of open connections with what their logons found; the current one
// in bold and selected.
#include <QTableWidget>
#include <vector>

#include "host/connection_row.hpp"

namespace nuvra::ui::qt {

// A read-only table of whole rows with the connection columns.
QTableWidget* make_connection_table(QWidget* parent);
void fill_connection_table(QTableWidget& table, const std::vector<host::ConnectionRow>& rows);

}  // namespace nuvra::ui::qt
