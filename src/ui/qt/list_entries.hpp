#pragma once
// The entries of a model list as Qt's item model, read from the control
// itself: no copy per entry, each text made only when a view asks for it.
// An entry's tooltip is its whole text, for an entry wider than the list
// dropped down.
//
// Owns nothing but the count of entries it has announced; promises views
// that this count changes only through its insert and reset signals. The
// control must outlive it. It refuses edits: the list is the control's.
#include <QAbstractListModel>

#include "runtime/control.hpp"

namespace nuvra::ui::qt {

class ListEntries : public QAbstractListModel {
  public:
    ListEntries(const runtime::Control& control, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The control's entry at row (from 0) was added: one row is inserted.
    // False, and nothing announced, when the control holds other than one
    // entry more than shown, or row lies beyond them.
    bool added(int row);
    // Every entry the control holds, announced anew.
    void show_all();

  private:
    const runtime::Control& control_;
    int shown_ = 0;  // the rows views know of
};

}  // namespace nuvra::ui::qt
