#include "ui/qt/list_entries.hpp"

namespace nuvra::ui::qt {

ListEntries::ListEntries(const runtime::Control& control, QObject* parent)
    : QAbstractListModel(parent), control_(control) {}

int ListEntries::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant ListEntries::data(const QModelIndex& index, int role) const {
    const auto row = static_cast<std::size_t>(index.row());
    if (!index.isValid() || index.row() >= shown_ || row >= control_.items().size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole))
        return {};
    const auto& text = control_.items()[row];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool ListEntries::added(int row) {
    if (control_.items().size() != static_cast<std::size_t>(shown_) + 1 || row < 0 || row > shown_)
        return false;
    beginInsertRows({}, row, row);
    ++shown_;
    endInsertRows();
    return true;
}

void ListEntries::show_all() {
    beginResetModel();
    shown_ = static_cast<int>(control_.items().size());
    endResetModel();
}

}  // namespace nuvra::ui::qt
