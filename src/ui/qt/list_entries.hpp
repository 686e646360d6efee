#pragma once
// The entries of a model list as Qt's item model, read from the control
// itself: no copy per entry, each text made only when a view asks for it.
// An entry's tooltip is its whole text, for an entry wider than the list
// dropped down.
//
// Owns nothing but the count of entries it has announced to views; entries
// added after the last announced one wait, unannounced, until catch_up(), so
// that a list filled entry by entry is announced in one insert. Promises
// views that the count changes only through its insert and reset signals.
// The control must outlive it. It refuses edits: the list is the control's.
#include <QAbstractListModel>

#include "runtime/control.hpp"

namespace nuvra::ui::qt {

class ListEntries : public QAbstractListModel {
  public:
    ListEntries(const runtime::Control& control, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The control's entry at row (from 0) was added. One before the waiting
    // entries is announced at once, in its place; one among them waits with
    // them. False, and nothing announced, when the control does not hold
    // one entry more than before, or row lies beyond them.
    bool added(int row);
    // The waiting entries announced, in one insert.
    void catch_up();
    // Every entry the control holds, announced anew.
    void show_all();

  private:
    const runtime::Control& control_;
    int shown_ = 0;         // the rows views know of
    std::size_t held_ = 0;  // the entries the control held at the last change
};

}  // namespace nuvra::ui::qt
