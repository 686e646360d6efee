#include "ui/qt/connections_panel.hpp"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt/connection_table.hpp"
#include "ui/qt/library_text.hpp"

namespace nuvra::ui::qt {

namespace {

// The fields by their English names, which name them to callers too.
constexpr const char* kFields[] = {QT_TRANSLATE_NOOP("ConnectionsPanel", "Database"),
                                   QT_TRANSLATE_NOOP("ConnectionsPanel", "User"),
                                   QT_TRANSLATE_NOOP("ConnectionsPanel", "Release"),
                                   QT_TRANSLATE_NOOP("ConnectionsPanel", "DBA"),
                                   QT_TRANSLATE_NOOP("ConnectionsPanel", "Block size"),
                                   QT_TRANSLATE_NOOP("ConnectionsPanel", "Multiblock read count")};

QStringList field_texts(const host::ConnectionRow& row) {
    return {QString::fromStdString(row.database),
            QString::fromStdString(row.user),
            QString::fromStdString(row.release),
            row.dba == "YES" ? ConnectionsPanel::tr("Yes") : ConnectionsPanel::tr("No"),
            ConnectionsPanel::tr("%1 KB").arg(row.block_size),
            QString::number(row.multiblock_read_count)};
}

}  // namespace

QString connection_name(const host::ConnectionRow& row) {
    return QString::fromStdString(row.user + "@" + row.database);
}

ConnectionsPanel::ConnectionsPanel(QWidget* parent)
    : QWidget(parent),
      state_(new QLabel(shown_text(TextKind::Status, "Not connected."), this)),
      details_(new QWidget(this)),
      table_(make_connection_table(this)) {
    auto* form = new QFormLayout(details_);
    for (const char* field : kFields) {
        auto* label = new QLabel(details_);
        label->setObjectName(field);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The row's label names the value to a screen reader ("labelled by").
        form->addRow(tr("%1:").arg(tr(field)), label);
        values_.emplace_back(field, label);
    }
    auto* current = new QGroupBox(tr("Current connection"), this);
    auto* current_layout = new QVBoxLayout(current);
    current_layout->addWidget(state_);
    current_layout->addWidget(details_);
    auto* open = new QGroupBox(tr("Open connections"), this);
    table_->setAccessibleName(tr("Open connections"));
    auto* open_layout = new QVBoxLayout(open);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    open_layout->addWidget(table_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(current);
    layout->addWidget(open, 1);
    show_rows({});
}

const QLabel* ConnectionsPanel::value(const QString& field) const {
    const auto found = std::ranges::find(values_, field, &std::pair<QString, QLabel*>::first);
    return found == values_.end() ? nullptr : found->second;
}

void ConnectionsPanel::show_rows(const std::vector<host::ConnectionRow>& rows) {
    const auto current = std::ranges::find(rows, true, &host::ConnectionRow::active);
    const bool connected = current != rows.end();
    state_->setVisible(!connected);
    details_->setVisible(connected);
    const QStringList texts = connected ? field_texts(*current) : QStringList();
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i].second->setText(connected ? texts[static_cast<int>(i)] : QString());
    fill_connection_table(*table_, rows);
}

}  // namespace nuvra::ui::qt
