#include "ui/headless/script_runner.hpp"

#include <charconv>

#include "connect/connect_sequence.hpp"
#include "runtime/strings.hpp"
#include "session/s_logon_params.hpp"
#include "session/tns_alias_offer.hpp"
#include "ui/headless/output_text.hpp"
#include "ui/headless/script_line.hpp"

namespace nuvra::ui::headless {

namespace {

using Error = std::optional<std::string>;

std::optional<int> to_int(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const char* on_off(bool value) { return value ? "on" : "off"; }

}  // namespace

ScriptRunner::ScriptRunner(session::Globals& g, session::LogonHost& host,
                           HeadlessServices& services, std::ostream& out)
    : g_(g), host_(host), services_(services), out_(out) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::run(std::istream& script, std::ostream& err) {
    std::string line;
    for (long number = 1; std::getline(script, line); ++number) {
        if (Error error = execute(line)) {
            out_.flush();
            err << "line " << number << ": " << *error << '\n';
            return 1;
        }
    }
    out_.flush();
    return 0;
}

Error ScriptRunner::execute(std::string_view line) {
    const ScriptLine parts = split_command(line);
    if (parts.command.empty() || parts.command.front() == '#') return std::nullopt;
    Error error = dispatch(parts.command, parts.rest);
    // Posted events run once the line's event has ended; a window that closed
    // goes away after them.
    services_.run_posted();
    if (window_ && window_->closed()) window_.reset();
    // As on the platform, an event's pointer lasts only until the event ends.
    services_.SetPointer(runtime::Pointer::Arrow);
    return error;
}

Error ScriptRunner::dispatch(const std::string& command, std::string_view rest) {
    if (command == "remember") return remember(rest);
    if (command == "open") return open(rest);
    if (command == "answer") return answer(rest);
    if (command == "choose") return choose(rest);
    if (command == "respond") return respond(rest);
    if (command == "connections" || command == "switch" || command == "disconnect")
        return workbench_command(command, rest);
    if (command == "aliases") {
        if (!rest.empty()) return "aliases takes no arguments";
        aliases();
        return std::nullopt;
    }
    if (command == "slots") {
        if (!rest.empty()) return "slots takes no arguments";
        slots();
        return std::nullopt;
    }
    const bool window_command = command == "pick" || command == "type" || command == "check" ||
                                command == "focus" || command == "click" || command == "show";
    if (!window_command) return "unknown command \"" + command + "\"";
    if (!window_) return command + ": no window is open";
    if (command == "pick") return pick(rest);
    if (command == "type") return type(rest);
    if (command == "check") return check(rest);
    if (command == "focus") return focus(rest);
    if (command == "click") return click(rest);
    if (!rest.empty()) return "show takes no arguments";
    show();
    return std::nullopt;
}

Error ScriptRunner::remember(std::string_view rest) {
    auto args = words(rest);
    if (!args) return "remember: " + args.error();
    if (args->size() < 2 || args->size() > 4)
        return "remember needs NAME CONNECT [USER [PASSWORD]]";
    args->resize(4);
    g_.remembered.add({(*args)[0], (*args)[1], (*args)[2], (*args)[3]});
    return std::nullopt;
}

Error ScriptRunner::open(std::string_view rest) {
    if (window_) return "open: the Connect window is already open";
    auto args = words(rest);
    if (!args) return "open: " + args.error();
    if (args->size() > 5) return "open takes at most SLOT SERVER INSTANCE USER PASSWORD";
    if (!args->empty()) {
        session::s_logon_params params;
        const auto slot = to_int((*args)[0]);
        if (!slot || *slot < 1) return "open: the slot must be a number from 1";
        // A slot that exists, or the next one: nothing else can be worked on.
        const long next = g_.g_connection_array.UpperBound() + 1;
        if (*slot > next)
            return "open: there is no slot " + std::to_string(*slot) + " (slots 1 to " +
                   std::to_string(next) + ")";
        params.i_trans_index = *slot;
        std::string* fields[] = {&params.s_server, &params.s_instance, &params.s_username,
                                 &params.s_password};
        for (std::size_t i = 1; i < args->size(); ++i) *fields[i - 1] = (*args)[i];
        g_.message.PowerObjectParm = params;
    }
    window_ = std::make_unique<logon::w_logon>(session::Environment{g_, host_, services_},
                                               connect::run_connect_sequence);
    window_->close_observer = [this](double result) {
        out_ << "closed " << runtime::String(result) << '\n';
    };
    out_ << "opened " << window_->title << '\n';
    window_->open();
    return std::nullopt;
}

Error ScriptRunner::pick(std::string_view rest) {
    auto entry = one_text(rest);
    if (!entry) return "pick: " + entry.error();
    runtime::Control& list = window_->ddlb_instance;
    const auto& items = list.items();
    int position = 0;
    for (std::size_t i = 0; i < items.size() && position == 0; ++i)
        if (items[i] == *entry) position = static_cast<int>(i + 1);
    if (position == 0) return "pick: the instance list has no entry \"" + *entry + "\"";
    if (!list.enabled()) return "pick: ddlb_instance is disabled";
    if (window_->focused() != &list) window_->set_focus(list);
    list.SelectItem(position);
    window_->ddlb_instance_selectionchanged(position);
    return std::nullopt;
}

Error ScriptRunner::type(std::string_view rest) {
    const ScriptLine parts = split_command(rest);
    runtime::Control* control = window_->find(parts.command);
    if (!control) return "type: no control \"" + parts.command + "\"";
    if (control->kind() != runtime::ControlKind::SingleLineEdit)
        return "type: " + parts.command + " is no entry field";
    if (!control->enabled()) return "type: " + parts.command + " is disabled";
    auto text = one_text(parts.rest);
    if (!text) return "type: " + text.error();
    if (window_->focused() != control) window_->set_focus(*control);
    control->set_text(*text);
    return std::nullopt;
}

Error ScriptRunner::check(std::string_view rest) {
    const std::string value(rest.substr(0, rest.find_last_not_of(" \t\r") + 1));
    if (value != "on" && value != "off") return "check needs on or off";
    runtime::Control& box = window_->cbx_1;
    if (window_->focused() != &box) window_->set_focus(box);
    box.set_checked(value == "on");
    return std::nullopt;
}

Error ScriptRunner::focus(std::string_view rest) {
    const ScriptLine parts = split_command(rest);
    runtime::Control* control = window_->find(parts.command);
    if (!control || !parts.rest.empty()) return "focus needs one control name";
    if (!control->enabled() || control->tab_order == 0)
        return "focus: " + parts.command + " cannot take the focus";
    window_->set_focus(*control);
    return std::nullopt;
}

Error ScriptRunner::click(std::string_view rest) {
    const ScriptLine parts = split_command(rest);
    runtime::Control* control = window_->find(parts.command);
    if (!control || !parts.rest.empty()) return "click needs one control name";
    if (control->kind() != runtime::ControlKind::CommandButton)
        return "click: " + parts.command + " is no button";
    if (!control->enabled()) return "click: " + parts.command + " is disabled";
    if (window_->focused() != control) window_->set_focus(*control);
    window_->click(*control);
    return std::nullopt;
}

Error ScriptRunner::answer(std::string_view rest) {
    const auto text = one_text(rest);
    const auto button = text ? to_int(*text) : std::nullopt;
    if (!button || *button < 1 || *button > 3) return "answer needs a button number from 1 to 3";
    services_.answers().buttons.push_back(*button);
    return std::nullopt;
}

Error ScriptRunner::choose(std::string_view rest) {
    auto text = one_text(rest);
    if (!text) return "choose: " + text.error();
    services_.answers().choices.push_back(std::move(*text));
    return std::nullopt;
}

Error ScriptRunner::respond(std::string_view rest) {
    auto entries = words(rest);
    if (!entries) return "respond: " + entries.error();
    if (entries->empty()) return "respond needs the text of each entry field";
    services_.answers().entries.push_back(std::move(*entries));
    return std::nullopt;
}

Error ScriptRunner::workbench_command(const std::string& command, std::string_view rest) {
    if (!workbench_) return command + ": no workbench runs behind this script";
    if (command == "connections") {
        if (!rest.empty()) return "connections takes no arguments";
        workbench_->open_connection_list();
        return std::nullopt;
    }
    const bool was_connected = workbench_->menu_state().connected;
    if (command == "disconnect" && rest.find_first_not_of(" \t\r") == std::string_view::npos) {
        // As File > Disconnect: the current connection.
        const int current = workbench_->disconnect_current();
        if (current == 0) return "disconnect: no connection is current";
        out_ << "disconnected " << current << '\n';
        if (was_connected && !workbench_->menu_state().connected) out_ << "menu disconnected\n";
        return std::nullopt;
    }
    const auto text = one_text(rest);
    const auto slot = text ? to_int(*text) : std::nullopt;
    if (!slot || *slot < 1) return command + " needs a slot number from 1";
    const bool done =
        command == "switch" ? workbench_->switch_connection(*slot) : workbench_->disconnect(*slot);
    if (!done) return command + ": slot " + std::to_string(*slot) + " is not connected";
    out_ << command << "ed " << *slot << '\n';
    if (was_connected && !workbench_->menu_state().connected) out_ << "menu disconnected\n";
    return std::nullopt;
}

void ScriptRunner::show() {
    logon::w_logon& w = *window_;
    out_ << "title " << w.title << '\n';
    out_ << "text st_product_name " << one_line(w.st_product_name.text()) << '\n';
    out_ << "text st_product_version " << one_line(w.st_product_version.text()) << '\n';
    out_ << "list ddlb_instance";
    const char* separator = " ";
    for (const auto& item : w.ddlb_instance.items()) {
        out_ << separator << one_line(item);
        separator = " | ";
    }
    out_ << '\n';
    const int selected = w.ddlb_instance.selected_index();
    out_ << "selected ddlb_instance ";
    if (selected >= 1)
        out_ << selected << ' ' << one_line(w.ddlb_instance.text()) << '\n';
    else
        out_ << "none\n";
    for (runtime::Control* field : {&w.sle_server, &w.sle_usrid, &w.sle_passwd}) {
        const std::string& text = field->text();
        out_ << "text " << field->name() << ' ' << (field->password ? masked(text) : one_line(text))
             << '\n';
    }
    out_ << "check cbx_1 " << on_off(w.cbx_1.checked()) << '\n';
    out_ << "focus ";
    if (runtime::Control* focused = w.focused()) {
        out_ << focused->name();
        if (focused->password)
            out_ << " selected "
                 << masked_selection(focused->text().size(), focused->selected_start(),
                                     focused->selected_length());
        else if (focused->kind() == runtime::ControlKind::SingleLineEdit)
            out_ << " selected " << focused->selected_start() << ' ' << focused->selected_length();
    } else {
        out_ << "none";
    }
    out_ << '\n';
}

void ScriptRunner::aliases() {
    // Read first: a malformed file is named on a status line of its own.
    const std::vector<std::string> aliases = session::offered_tns_aliases(g_, services_);
    out_ << "aliases";
    const char* separator = " ";
    for (const auto& alias : aliases) {
        out_ << separator << one_line(alias);
        separator = " | ";
    }
    out_ << '\n';
}

void ScriptRunner::slots() {
    out_ << "slots default=" << g_.gi_default_trans_index()
         << " active=" << g_.gi_active_trans_index() << " connections=" << g_.gi_connections()
         << '\n';
    long number = 0;
    for (const session::s_instance& slot : g_.g_connection_array) {
        ++number;
        out_ << "slot " << number << ' ';
        if (!slot.b_connected)
            out_ << "null";
        else
            out_ << (*slot.b_connected ? "connected" : "disconnected");
        out_ << " user=" << one_line(slot.s_userid)
             << " database=" << one_line(slot.s_database_name.value_or(""))
             << " release=" << runtime::String(slot.dbl_version_number)
             << " transaction=" << (slot.t_sqlca ? "yes" : "no") << '\n';
    }
}

}  // namespace nuvra::ui::headless
