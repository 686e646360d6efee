#pragma once
// The host's connection slots (g_connection_array) and the slot numbers that
// name them: the default slot, the active slot and the number of connections.
//
// Owns: the slot records, the default and active slot numbers, which slots
// hold a connection whose connect sequence has finished, the slot a connect
// attempt kept aside, and the transactions a re-logon moved aside.
// Promises: it is the only writer of the slot numbers. The number of
// connections is counted from the slots whenever it is read (finished and
// still marked connected), so it cannot drift from them. The array grows only
// by claim, one slot at a time. Every operation takes a slot number from
// anywhere: one that names no slot takes nothing down, grows nothing and is
// never read as an element before the first.
// Refuses: at() with a number that names no slot (std::out_of_range: a
// caller's fault, as every number from outside goes through the operations).
// A slot's record is the host's to read and to describe through at(); its
// mark b_connected and its transaction are set by the operations, which read
// them as they find them.
#include <memory>
#include <optional>
#include <vector>

#include "db/transaction.hpp"
#include "runtime/array.hpp"
#include "session/replaced_transactions.hpp"
#include "session/s_instance.hpp"

namespace nuvra::session {

class ConnectionSlots {
  public:
    // Read as the host reads its array: from 1; an empty slot outside 1..UpperBound.
    long UpperBound() const { return slots_.UpperBound(); }
    s_instance get(long n) const { return slots_.get(n); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }
    bool names_slot(long n) const { return n >= 1 && n <= UpperBound(); }
    // Marked connected, with a transaction that is.
    bool is_connected(long n) const;
    // The highest-numbered connected slot; 0 when none is.
    int highest_connected() const;

    // The record of slot n, to fill in its description.
    s_instance& at(long n);
    const s_instance& at(long n) const;

    int default_index() const { return default_; }
    int active_index() const { return active_; }
    int connections() const;

    // A connect attempt takes a slot and puts fresh into it: the lowest one
    // not marked connected (a null mark counts as in use), cleared; when none
    // is free, slot `requested` if it names one, kept aside as it was and
    // cleared (its earlier replaced transactions closed); otherwise a new
    // slot after the last. Returns the slot's number.
    int claim(int requested, std::shared_ptr<db::Transaction> fresh);
    // The attempt on n did not connect: n is marked not connected, or the
    // slot kept aside is put back as it was (the attempt's transaction taken
    // down) and counts as before.
    void restore(int n);
    // The attempt's connection on n stands.
    void mark_connected(int n);
    // n becomes the default and the active slot.
    void make_current(int n);
    // The connect sequence on n has finished: n counts as a connection and is
    // the default slot, and on the host's first connection the active one
    // too. A connection the kept slot still held stays open beside it until
    // n is taken down. Returns whether it is the host's first connection.
    bool commit(int n);
    // The connect sequence takes n down again: disconnected, marked not
    // connected, no longer counted, its transaction dropped; the slot kept
    // aside for it is put back. The default slot becomes previous_default
    // when no connection is left, else the highest slot marked connected
    // (the last slot when none is). Returns whether a connection is left.
    bool release(int n, int previous_default);
    // A person disconnects n: taken down as by release, its database handle
    // cleared; the default and the active slot move to the highest connected
    // slot when they named n or when none is left. False, and nothing done,
    // when n is not connected.
    bool disconnect(int n);
    // Makes the active slot name a connected slot: the active one if it still
    // is, else the default one, else the highest connected one, else 0.
    int settle_active();
    // An attempt that ends without restoring or committing lets its kept
    // slot go: the connection it held closes once nothing else holds it.
    void forget_kept();
    // Closes every transaction a re-logon moved aside.
    void close_replaced() { replaced_.close_all(); }
    // How many transactions moved aside from n are still open.
    std::size_t replaced(int n) const { return replaced_.count(n); }

  private:
    struct Kept {
        int n;
        s_instance slot;
        bool counted;
    };
    void take_down(int n);

    runtime::Array<s_instance> slots_;
    std::vector<bool> counted_;  // per slot: its connect sequence has finished
    std::optional<Kept> kept_;
    ReplacedTransactions replaced_;
    int default_ = 0;
    int active_ = 0;
};

}  // namespace nuvra::session
