#include "session/connection_slots.hpp"

#include <stdexcept>
#include <string>

namespace nuvra::session {
namespace {

// The values a slot starts a connect attempt with. b_connected and the
// database handle stay as they are.
void clear(s_instance& slot) {
    slot.b_batch_install_enabled = false;
    slot.b_use_spacer_stats = false;
    slot.dbl_version_number = 0;
    slot.l_block_size = 0;
    slot.l_full_table_scan_warning_threshold = 0;
    slot.l_internal_user_id = 0;
    slot.l_multiblock_read_count = 0;
    slot.i_repository_instance = 0;
    slot.s_database_name = std::string();
    slot.s_isdba.clear();
    slot.s_session_audit_id.clear();
    slot.s_show_stats.clear();
    slot.s_userid.clear();
    slot.s_version_name.clear();
    // A transaction that is still connected belongs to a connection the
    // person may get back (a failed re-logon on a kept slot): left as it is.
    if (auto& t = slot.t_sqlca; t && !t->IsConnected()) {
        t->AutoCommit = false;
        t->Database.clear();
        t->DBMS.clear();
        t->DBParm.clear();
        t->DBPass.clear();
        t->Lock.clear();
        t->LogID.clear();
        t->LogPass.clear();
        t->ServerName.clear();
    }
}

std::size_t place(long n) { return static_cast<std::size_t>(n - 1); }

}  // namespace

bool ConnectionSlots::is_connected(long n) const {
    if (!names_slot(n)) return false;
    const s_instance& slot = at(n);
    return slot.b_connected.value_or(false) && slot.t_sqlca && slot.t_sqlca->IsConnected();
}

int ConnectionSlots::highest_connected() const {
    for (long n = UpperBound(); n >= 1; --n)
        if (is_connected(n)) return static_cast<int>(n);
    return 0;
}

s_instance& ConnectionSlots::at(long n) {
    if (!names_slot(n)) throw std::out_of_range("no connection slot " + std::to_string(n));
    return slots_.at(n);
}

const s_instance& ConnectionSlots::at(long n) const {
    return const_cast<ConnectionSlots&>(*this).at(n);
}

int ConnectionSlots::connections() const {
    int count = 0;
    for (long n = 1; n <= UpperBound(); ++n)
        if (counted_[place(n)] && at(n).b_connected.value_or(false)) ++count;
    return count;
}

int ConnectionSlots::claim(int requested, std::shared_ptr<db::Transaction> fresh) {
    kept_.reset();
    int n = 0;
    for (long i = 1; i <= UpperBound() && n == 0; ++i)
        if (at(i).b_connected == false) n = static_cast<int>(i);
    if (n != 0) {
        clear(at(n));
        counted_[place(n)] = false;
    } else if (names_slot(requested)) {
        n = requested;
        replaced_.close(n);
        kept_ = Kept{n, at(n), counted_[place(n)]};
        clear(at(n));
    } else {
        n = static_cast<int>(UpperBound()) + 1;
        slots_.at(n);
        counted_.push_back(false);
    }
    at(n).t_sqlca = std::move(fresh);
    return n;
}

void ConnectionSlots::restore(int n) {
    if (!names_slot(n)) return;
    s_instance& slot = at(n);
    slot.b_connected = false;
    if (!kept_ || kept_->n != n) return;
    if (slot.t_sqlca && slot.t_sqlca != kept_->slot.t_sqlca) slot.t_sqlca->Disconnect();
    slot = std::move(kept_->slot);
    counted_[place(n)] = kept_->counted;
    kept_.reset();
}

void ConnectionSlots::mark_connected(int n) {
    if (names_slot(n)) at(n).b_connected = true;
}

void ConnectionSlots::make_current(int n) {
    if (!names_slot(n)) return;
    default_ = n;
    active_ = n;
}

bool ConnectionSlots::commit(int n) {
    if (!names_slot(n)) return false;
    const bool first = connections() == 0;
    counted_[place(n)] = true;
    default_ = n;
    if (first) active_ = n;
    if (kept_ && kept_->n == n) {
        auto& before = kept_->slot.t_sqlca;
        if (before && before != at(n).t_sqlca && before->IsConnected()) replaced_.keep(n, before);
        kept_.reset();
    }
    return first;
}

void ConnectionSlots::take_down(int n) {
    s_instance& slot = at(n);
    replaced_.close(n);
    if (slot.t_sqlca) slot.t_sqlca->Disconnect();
    slot.t_sqlca.reset();
    slot.b_connected = false;
    counted_[place(n)] = false;
}

bool ConnectionSlots::release(int n, int previous_default) {
    if (names_slot(n)) {
        take_down(n);
        restore(n);
    }
    default_ = previous_default;
    if (connections() < 1) return false;
    default_ = static_cast<int>(UpperBound());
    for (long i = UpperBound(); i >= 1; --i) {
        if (at(i).b_connected.value_or(false)) {
            default_ = static_cast<int>(i);
            break;
        }
    }
    return true;
}

bool ConnectionSlots::disconnect(int n) {
    if (!is_connected(n)) return false;
    take_down(n);
    at(n).ul_oraclelda = 0;
    if (kept_ && kept_->n == n) kept_.reset();
    const int remaining = highest_connected();
    if (default_ == n || remaining == 0) default_ = remaining;
    if (active_ == n || remaining == 0) active_ = remaining;
    return true;
}

int ConnectionSlots::settle_active() {
    if (!is_connected(active_)) active_ = is_connected(default_) ? default_ : highest_connected();
    return active_;
}

void ConnectionSlots::forget_kept() { kept_.reset(); }

}  // namespace nuvra::session
