#include "db/oracle/oci_connect_attempt.hpp"

#include <chrono>
#include <condition_variable>
#include <optional>
#include <system_error>

#include "db/oracle/oci_logon_modes.hpp"
#include "db/oracle/oci_session.hpp"
#include "db/oracle/oracle_client_interface.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {

using namespace oci;

// Shared by the thread that waits for the logon and the one that runs it.
// Whoever holds the handles last frees them: the waiting thread once the
// logon is handed over, the running one when it was given up on.
struct OciAttempt {
    enum class Stop { None, Cancelled, TimedOut };

    OciAttempt(std::shared_ptr<const OracleClientLibrary> l, OciLogon o)
        : library(std::move(l)), logon(std::move(o)) {}

    const std::shared_ptr<const OracleClientLibrary> library;
    const OciLogon logon;

    std::mutex mutex;
    std::condition_variable changed;
    OciHandles handles;
    bool breakable = false;    // the server handle and the break's error handle exist
    bool broken = false;       // a break was sent
    bool handed_over = false;  // the outcome is the waiting thread's
    bool abandoned = false;    // nobody waits any more
    bool ended = false;        // the running thread touches nothing more
    Stop stop = Stop::None;

    // The outcome, written by the running thread before it hands over.
    bool attached = false;
    bool logged_on = false;
    std::optional<DbError> error;
    std::string warning;
};

namespace {

using Stop = OciAttempt::Stop;

const OraText* ora_text(const std::string& s) { return reinterpret_cast<const OraText*>(s.data()); }
ub4 length(const std::string& s) { return static_cast<ub4>(s.size()); }

DbError stopped_error(Stop stop) {
    return stop == Stop::Cancelled ? ora::user_cancel() : ora::connect_timed_out();
}

// With the attempt's lock held. Breaks the call under way for clients that
// honour a break; the waiting thread stops waiting either way.
void request_stop(OciAttempt& a, Stop why) {
    if (a.handed_over || a.abandoned || a.stop != Stop::None) return;
    a.stop = why;
    if (a.breakable) {
        a.library->api().OCIBreak(a.handles.server, a.handles.break_err);
        a.broken = true;
    }
    a.changed.notify_all();
}

// Ends what the attempt made and frees its handles.
void take_down(OciAttempt& a) {
    const Api& api = a.library->api();
    OciHandles& h = a.handles;
    if (a.broken && !a.logged_on && h.server) api.OCIReset(h.server, h.err);
    if (a.logged_on) api.OCISessionEnd(h.svc, h.err, h.session, OCI_DEFAULT);
    if (a.attached) api.OCIServerDetach(h.server, h.err, OCI_DEFAULT);
    if (h.env) api.OCIHandleFree(h.env, OCI_HTYPE_ENV);
    h = {};
    a.attached = a.logged_on = false;
}

bool given_up(OciAttempt& a) {
    std::lock_guard lock(a.mutex);
    return a.abandoned;
}

// The end of the running thread: the outcome goes to the waiting thread, or,
// when that one has gone, is taken down here.
void finish(OciAttempt& a, std::optional<DbError> error) {
    bool mine;
    {
        std::lock_guard lock(a.mutex);
        a.breakable = false;
        mine = a.abandoned;
        if (!mine) {
            a.error = std::move(error);
            a.handed_over = true;
        }
    }
    a.changed.notify_all();
    if (mine) take_down(a);
    {
        std::lock_guard lock(a.mutex);
        a.ended = true;
    }
    a.changed.notify_all();
}

void run(const std::shared_ptr<OciAttempt>& attempt) {
    OciAttempt& a = *attempt;
    const Api& api = a.library->api();
    OciHandles& h = a.handles;
    const std::string client = "Oracle client " + a.library->path();

    const sword created = api.OCIEnvNlsCreate(&h.env, OCI_THREADED, nullptr, nullptr, nullptr,
                                              nullptr, 0, nullptr, AL32UTF8, AL32UTF8);
    // With information the environment stands, as with success.
    if ((created != OCI_SUCCESS && created != OCI_SUCCESS_WITH_INFO) || !h.env) {
        std::string text = client + " cannot start";
        if (h.env) {
            if (const auto d = oci_diagnostic(api, h.env, OCI_HTYPE_ENV))
                text += ": " + oci_message_text(d->text);
        }
        return finish(a, DbError{kInterfaceNotLoaded, text});
    }
    const auto alloc = [&](auto*& handle, ub4 type) {
        return api.OCIHandleAlloc(h.env, reinterpret_cast<void**>(&handle), type, 0, nullptr) ==
               OCI_SUCCESS;
    };
    if (!alloc(h.err, OCI_HTYPE_ERROR) || !alloc(h.break_err, OCI_HTYPE_ERROR) ||
        !alloc(h.server, OCI_HTYPE_SERVER) || !alloc(h.svc, OCI_HTYPE_SVCCTX) ||
        !alloc(h.session, OCI_HTYPE_SESSION))
        return finish(a, DbError{kInterfaceNotLoaded, client + " cannot make its handles"});
    {
        std::lock_guard lock(a.mutex);
        a.breakable = true;
    }
    const auto outcome_of = [&](sword status) {
        return oci_outcome(status, status == OCI_SUCCESS
                                       ? std::nullopt
                                       : oci_diagnostic(api, h.err, OCI_HTYPE_ERROR));
    };

    const OciLogon& logon = a.logon;
    auto outcome =
        outcome_of(api.OCIServerAttach(h.server, h.err, ora_text(logon.database),
                                       static_cast<sb4>(logon.database.size()), OCI_DEFAULT));
    if (outcome.failed()) return finish(a, outcome.error());
    a.attached = true;
    // Reached the server after all, but nobody waits: no logon follows.
    if (given_up(a)) return finish(a, std::nullopt);

    api.OCIAttrSet(h.svc, OCI_HTYPE_SVCCTX, h.server, 0, OCI_ATTR_SERVER, h.err);
    if (!logon.external) {
        api.OCIAttrSet(h.session, OCI_HTYPE_SESSION, const_cast<char*>(logon.user.data()),
                       length(logon.user), OCI_ATTR_USERNAME, h.err);
        api.OCIAttrSet(h.session, OCI_HTYPE_SESSION, const_cast<char*>(logon.password.data()),
                       length(logon.password), OCI_ATTR_PASSWORD, h.err);
    }
    api.OCIAttrSet(h.svc, OCI_HTYPE_SVCCTX, h.session, 0, OCI_ATTR_SESSION, h.err);
    if (!logon.new_password.empty() && !logon.external) {
        // Changes the expired password and logs on with the new one in one call.
        outcome = outcome_of(api.OCIPasswordChange(
            h.svc, h.err, ora_text(logon.user), length(logon.user), ora_text(logon.password),
            length(logon.password), ora_text(logon.new_password), length(logon.new_password),
            password_change_mode(logon.mode)));
    } else {
        outcome = outcome_of(api.OCISessionBegin(h.svc, h.err, h.session,
                                                 logon.external ? OCI_CRED_EXT : OCI_CRED_RDBMS,
                                                 session_begin_mode(logon.mode)));
    }
    if (outcome.failed()) return finish(a, outcome.error());
    a.logged_on = true;
    // With information (ORA-28002, the password will expire) the logon stands
    // and the server's warning travels with the session.
    a.warning = outcome.text;
    finish(a, std::nullopt);
}

}  // namespace

AbandonedAttempts::~AbandonedAttempts() {
    std::lock_guard lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (Entry& e : entries_) {
        bool ended;
        {
            std::unique_lock attempt_lock(e.attempt->mutex);
            ended = e.attempt->changed.wait_until(attempt_lock, deadline,
                                                  [&e] { return e.attempt->ended; });
        }
        if (ended)
            e.thread.join();
        else
            e.thread.detach();
    }
}

void AbandonedAttempts::adopt(std::thread thread, std::shared_ptr<OciAttempt> attempt) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{std::move(thread), std::move(attempt)});
}

void AbandonedAttempts::reap() {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [](Entry& e) {
        {
            std::lock_guard attempt_lock(e.attempt->mutex);
            if (!e.attempt->ended) return false;
        }
        e.thread.join();
        return true;
    });
}

std::expected<std::unique_ptr<Session>, DbError> run_oci_logon(
    std::shared_ptr<const OracleClientLibrary> library, OciLogon logon, ConnectCancel* cancel,
    int timeout_seconds, AbandonedAttempts& abandoned) {
    abandoned.reap();
    if (cancel && cancel->cancelled()) return std::unexpected(ora::user_cancel());
    const auto started = std::chrono::steady_clock::now();
    auto attempt = std::make_shared<OciAttempt>(library, std::move(logon));
    std::thread runner;
    try {
        runner = std::thread([attempt] { run(attempt); });
    } catch (const std::system_error& e) {
        return std::unexpected(
            DbError{kInterfaceNotLoaded, std::string("The connect cannot start: ") + e.what()});
    }
    OciAttempt& a = *attempt;
    if (cancel) {
        cancel->set_interrupt([&a] {
            std::lock_guard lock(a.mutex);
            request_stop(a, Stop::Cancelled);
        });
        // A Cancel pressed before the interrupt was there.
        if (cancel->cancelled()) {
            std::lock_guard lock(a.mutex);
            request_stop(a, Stop::Cancelled);
        }
    }
    Stop stop;
    bool handed_over;
    {
        std::unique_lock lock(a.mutex);
        const auto done = [&a] { return a.handed_over || a.stop != Stop::None; };
        if (timeout_seconds > 0) {
            if (!a.changed.wait_until(lock, started + std::chrono::seconds(timeout_seconds), done))
                request_stop(a, Stop::TimedOut);
        } else {
            a.changed.wait(lock, done);
        }
        handed_over = a.handed_over;
        if (!handed_over) a.abandoned = true;
        stop = a.stop;
    }
    // Waits for an interrupt under way; none changes the attempt after this.
    if (cancel) cancel->set_interrupt({});
    if (!handed_over) {
        abandoned.adopt(std::move(runner), std::move(attempt));
        return std::unexpected(stopped_error(stop));
    }
    runner.join();
    // Cancelled or timed out just as the logon ended: it does not stand.
    if (stop != Stop::None) {
        take_down(a);
        return std::unexpected(stopped_error(stop));
    }
    if (a.error) {
        DbError error = *a.error;
        take_down(a);
        return std::unexpected(std::move(error));
    }
    return make_oci_session(std::move(library), a.handles, a.warning);
}

}  // namespace nuvra::db
