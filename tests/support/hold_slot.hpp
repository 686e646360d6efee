#pragma once
// A slot taken through the slots' own operations, as a connect sequence
// takes it: claimed with the transaction, marked connected and, when the
// sequence is to have finished, counted.
#include <memory>

#include "db/transaction.hpp"
#include "session/connection_slots.hpp"

namespace nuvra::test {

enum class Sequence { finished, running };

inline int hold_slot(session::ConnectionSlots& slots, std::shared_ptr<db::Transaction> t,
                     Sequence sequence = Sequence::finished) {
    const int n = slots.claim(0, std::move(t));
    slots.mark_connected(n);
    if (sequence == Sequence::finished) slots.commit(n);
    return n;
}

}  // namespace nuvra::test
