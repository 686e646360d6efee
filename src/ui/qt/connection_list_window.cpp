#include "ui/qt/connection_list_window.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt/connection_table.hpp"

namespace nuvra::ui::qt {

ConnectionListWindow::ConnectionListWindow(host::WorkbenchHost& host, QtServices& services,
                                           QWidget* parent)
    : QDialog(parent),
      host_(host),
      services_(services),
      table_(make_connection_table(this)),
      switch_button_(new QPushButton(tr("&Switch To"), this)),
      disconnect_button_(new QPushButton(tr("&Disconnect"), this)) {
    setWindowTitle(tr("Connections"));
    table_->setAccessibleName(tr("Open connections"));
    auto* close_button = new QPushButton(tr("&Close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(switch_button_);
    buttons->addWidget(disconnect_button_);
    buttons->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(640, 240);

    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { switch_button_->click(); });
    connect(switch_button_, &QPushButton::clicked, this, [this] {
        if (const int slot = selected_slot())
            services_.run_event([this, slot] { host_.switch_connection(slot); });
    });
    connect(disconnect_button_, &QPushButton::clicked, this, [this] {
        if (const int slot = selected_slot())
            services_.run_event([this, slot] { host_.disconnect(slot); });
    });
    connect(close_button, &QPushButton::clicked, this, [this] { reject(); });
    update_buttons();
}

void ConnectionListWindow::set_rows(const std::vector<host::ConnectionRow>& rows) {
    rows_ = rows;
    fill_connection_table(*table_, rows_);
    update_buttons();
}

int ConnectionListWindow::selected_slot() const {
    const int r = table_->currentRow();
    if (!table_->selectionModel()->hasSelection() || r < 0 || r >= static_cast<int>(rows_.size()))
        return 0;
    return rows_[static_cast<std::size_t>(r)].slot;
}

void ConnectionListWindow::update_buttons() {
    const bool any = selected_slot() != 0;
    switch_button_->setEnabled(any);
    disconnect_button_->setEnabled(any);
}

void ConnectionListWindow::reject() {
    services_.run_event([this] { host_.close_connection_list(); });
    QDialog::reject();
}

}  // namespace nuvra::ui::qt
