#include "session/replaced_transactions.hpp"

#include <algorithm>

namespace nuvra::session {

void ReplacedTransactions::keep(int trans_index, std::shared_ptr<db::Transaction> transaction) {
    if (transaction) entries_.push_back({trans_index, std::move(transaction)});
}

void ReplacedTransactions::close(int trans_index) {
    std::erase_if(entries_, [trans_index](const Entry& entry) {
        if (entry.trans_index != trans_index) return false;
        entry.transaction->Disconnect();
        return true;
    });
}

void ReplacedTransactions::close_all() {
    for (const Entry& entry : entries_) entry.transaction->Disconnect();
    entries_.clear();
}

std::size_t ReplacedTransactions::count(int trans_index) const {
    return static_cast<std::size_t>(std::ranges::count(entries_, trans_index, &Entry::trans_index));
}

}  // namespace nuvra::session
