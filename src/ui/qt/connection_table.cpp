#include "ui/qt/connection_table.hpp"

#include <QCoreApplication>
#include <QHeaderView>

namespace nuvra::ui::qt {

namespace {

constexpr const char* kColumns[] = {QT_TRANSLATE_NOOP("ConnectionTable", "Slot"),
                                    QT_TRANSLATE_NOOP("ConnectionTable", "Database"),
                                    QT_TRANSLATE_NOOP("ConnectionTable", "User"),
                                    QT_TRANSLATE_NOOP("ConnectionTable", "Release"),
                                    QT_TRANSLATE_NOOP("ConnectionTable", "Block size (KB)"),
                                    QT_TRANSLATE_NOOP("ConnectionTable", "Multiblock read count"),
                                    QT_TRANSLATE_NOOP("ConnectionTable", "DBA")};

QTableWidgetItem* cell(const QString& text, bool active) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (active) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

}  // namespace

QTableWidget* make_connection_table(QWidget* parent) {
    QStringList columns;
    for (const char* column : kColumns)
        columns << QCoreApplication::translate("ConnectionTable", column);
    auto* table = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    table->setHorizontalHeaderLabels(columns);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fill_connection_table(QTableWidget& table, const std::vector<host::ConnectionRow>& rows) {
    table.clearSelection();
    table.setRowCount(static_cast<int>(rows.size()));
    int r = 0;
    for (const host::ConnectionRow& row : rows) {
        const QStringList texts{
            QString::number(row.slot),        QString::fromStdString(row.database),
            QString::fromStdString(row.user), QString::fromStdString(row.release),
            QString::number(row.block_size),  QString::number(row.multiblock_read_count),
            QString::fromStdString(row.dba)};
        for (int c = 0; c < texts.size(); ++c) table.setItem(r, c, cell(texts[c], row.active));
        if (row.active) table.selectRow(r);
        ++r;
    }
    table.resizeColumnsToContents();
}

}  // namespace nuvra::ui::qt
