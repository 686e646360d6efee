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
    const std::size_t held = control_.items().size();
    if (held != held_ + 1 || row < 0 || static_cast<std::size_t>(row) >= held) return false;
    held_ = held;
    if (row >= shown_) return true;  // waits with the entries after the shown ones
    beginInsertRows({}, row, row);
    ++shown_;
    endInsertRows();
    return true;
}

void ListEntries::catch_up() {
    const int held = static_cast<int>(held_);
    if (held <= shown_) return;
    beginInsertRows({}, shown_, held - 1);
    shown_ = held;
    endInsertRows();
}

void ListEntries::show_all() {
    beginResetModel();
    held_ = control_.items().size();
    shown_ = static_cast<int>(held_);
    endResetModel();
}

}  // namespace nuvra::ui::qt
