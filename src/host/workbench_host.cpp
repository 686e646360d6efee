#include "host/workbench_host.hpp"

#include <algorithm>

#include "host/advisor.hpp"
#include "host/help_file.hpp"
#include "host/preferences.hpp"
#include "host/remembered_passwords.hpp"
#include "host/scramble.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {

WorkbenchHost::WorkbenchHost(session::Globals& g, runtime::Services& services, HostUi& ui,
                             HostSettings settings)
    : g_(g), services_(services), ui_(ui), settings_(settings), switch_connection_(g, ui) {
    // What the keyring has to say (once a run each) comes up as a message box.
    remembered_passwords(g_)->tell_through(this, [this](const std::string& text) {
        services_.MessageBox(g_.g_product_name + " Keyring", text, runtime::Icon::Exclamation,
                             runtime::Buttons::OK, 1);
    });
}

WorkbenchHost::~WorkbenchHost() {
    if (auto keeper = std::dynamic_pointer_cast<RememberedPasswords>(g_.password_keeper))
        keeper->stop_telling(this);
}

void WorkbenchHost::centre_window(runtime::Window& window) {
    window.geometry.x = std::max(0, (settings_.screen_width - window.geometry.width) / 2);
    window.geometry.y = std::max(0, (settings_.screen_height - window.geometry.height) / 2);
}

void WorkbenchHost::set_screen_units(int width, int height) {
    if (width > 0 && height > 0) {
        settings_.screen_width = width;
        settings_.screen_height = height;
    }
}

void WorkbenchHost::set_menu_status(const std::string& status) {
    if (status == "connected") {
        menu_.connected = true;
    } else if (status == "disconnected") {
        menu_.connected = false;
        menu_.batch_shown = false;
    } else if (status == "showbatch") {
        menu_.batch_shown = true;
    } else if (status == "hidebatch") {
        menu_.batch_shown = false;
    } else {
        return;  // not a state of these menus
    }
    ui_.menu_status(menu_);
}

void WorkbenchHost::rebuild_connection_list() { switch_connection_.ue_build_instance_list(); }

std::string WorkbenchHost::remember_password(const std::string& password) {
    // The logon being remembered is the chosen instance's, its user ID set.
    const int n = g_.g_instance_index;
    auto scrambled =
        remembered_passwords(g_)->make(password, g_.g_instance().get(n), g_.g_user().get(n));
    if (scrambled) return *scrambled;
    // The library stores what it is given; the person must know it is nothing.
    services_.MessageBox(g_.g_product_name + " Save Password",
                         password_not_remembered(scrambled.error()), runtime::Icon::Exclamation,
                         runtime::Buttons::OK, 1);
    return "";
}

void WorkbenchHost::load_preferences(int trans_index) { host::load_preferences(g_, trans_index); }

std::shared_ptr<session::u_orbil> WorkbenchHost::create_advisor() {
    return std::make_shared<Advisor>(
        advisor_version_text(g_.g_nuvra_version.value_or(0), g_.decimal_separator));
}

std::string WorkbenchHost::help_file() {
    if (!g_.help_file.empty()) return g_.help_file;
    std::error_code ec;
    if (!settings_.help_directory.empty()) {
        const auto copy = settings_.help_directory / kHelpFileName;
        if (std::filesystem::exists(copy, ec)) return copy.string();
    }
    return g_.g_directory_name + kHelpFileName;
}

void WorkbenchHost::show_help(long owner, const std::string& file, int command, long data) {
    (void)owner;
    constexpr int kHelpQuit = 2;      // WinHelp's HELP_QUIT: nothing to close here
    constexpr int kHelpContents = 3;  // HELP_CONTENTS: the whole file
    if (command == kHelpQuit) return;
    const std::string title = g_.g_product_name + " Help";
    const HelpTopic topic =
        command == kHelpContents ? help_contents(file) : find_help_topic(file, data);
    switch (topic.result) {
        case HelpLookup::found:
            ui_.show_help_topic(topic.title.empty() ? title : topic.title, topic.text);
            return;
        case HelpLookup::no_file:
            services_.MessageBox(title, "The help file " + file + " cannot be found or read.",
                                 runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
            return;
        case HelpLookup::no_topic:
            services_.MessageBox(
                title,
                "The help file " + file +
                    (command == kHelpContents ? std::string(" has no topics.")
                                              : " has no topic " + runtime::String(data) + "."),
                runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
            return;
    }
}

}  // namespace nuvra::host
