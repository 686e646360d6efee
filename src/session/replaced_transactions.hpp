#pragma once
// Transactions that a connect attempt moved aside while they were still
// connected (a slot kept from the open event and connected anew). Each is
// closed when the slot that held it is disconnected or reused again, and at
// the latest when the host ends.
#include <memory>
#include <vector>

#include "db/transaction.hpp"

namespace nuvra::session {

class ReplacedTransactions {
  public:
    void keep(int trans_index, std::shared_ptr<db::Transaction> transaction);
    // Disconnects and forgets what was moved aside from this slot.
    void close(int trans_index);
    void close_all();
    // How many are still kept for this slot.
    std::size_t count(int trans_index) const;

  private:
    struct Entry {
        int trans_index;
        std::shared_ptr<db::Transaction> transaction;
    };
    std::vector<Entry> entries_;
};

}  // namespace nuvra::session
