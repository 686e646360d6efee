// The set-up of remembered instances behind the File menu's Instance entry.
#include <algorithm>
#include <memory>

#include "host/instance_test.hpp"
#include "host/remembered_instances.hpp"
#include "host/scramble.hpp"
#include "host/workbench_host.hpp"
#include "runtime/strings.hpp"
#include "session/tns_alias_offer.hpp"

namespace nuvra::host {
namespace {

bool one_line(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string instance_problem(const RememberedInstance& instance) {
    if (runtime::Trim(instance.name).empty()) return "Every instance needs a name.";
    if (!one_line(instance.name) || !one_line(instance.connect) || !one_line(instance.user) ||
        !one_line(instance.password))
        return "No entry may span lines.";
    return "";
}

void WorkbenchHost::open_instance_setup() {
    // The edit is applied to the list as it is when saved, which another
    // workbench may have changed since it was shown.
    auto shown = std::make_shared<const std::vector<RememberedInstance>>(g_.remembered.entries());
    ui_.edit_instances(*shown, [this, shown](const std::vector<RememberedInstance>& edited) {
        return save_instances(*shown, edited);
    });
}

bool WorkbenchHost::save_instances(const std::vector<RememberedInstance>& list) {
    return save_instances(g_.remembered.entries(), list);
}

bool WorkbenchHost::save_instances(const std::vector<RememberedInstance>& base,
                                   const std::vector<RememberedInstance>& list) {
    const std::string title = g_.g_product_name + " Instance Setup";
    for (const auto& r : list) {
        // An entry the person left as it was is not judged again.
        if (std::ranges::find(base, r) != base.end()) continue;
        if (const std::string problem = instance_problem(r); !problem.empty()) {
            services_.MessageBox(title, problem, runtime::Icon::Exclamation, runtime::Buttons::OK,
                                 1);
            return false;
        }
    }
    // The instance chosen last stays chosen wherever the edit moved it.
    const std::string chosen = g_.g_instance().get(g_.g_instance_index);
    const std::string chosen_connect = g_.g_connect().get(g_.g_instance_index);
    const RememberedWrite written = merge_remembered_instances(g_, base, list);
    if (!written.written) {
        services_.MessageBox(
            title,
            "The instances could not be saved in " + g_.ini_path() + ": " + written.problem + ".",
            runtime::Icon::StopSign, runtime::Buttons::OK, 1);
        return false;
    }
    if (!written.password_problem.empty())
        services_.MessageBox(title, password_not_remembered(written.password_problem),
                             runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
    g_.gb_instance_list_changed = true;
    g_.g_instance_index = 0;
    for (int pass = 0; pass < 2 && !chosen.empty() && g_.g_instance_index == 0; ++pass) {
        for (int i = 1; i <= g_.g_instance_nbr(); ++i) {
            if (g_.g_instance().get(i) == chosen &&
                (pass == 1 || g_.g_connect().get(i) == chosen_connect)) {
                g_.g_instance_index = i;
                break;
            }
        }
    }
    return true;
}

bool WorkbenchHost::add_instance(const RememberedInstance& instance) {
    auto list = g_.remembered.entries();
    list.push_back(instance);
    return save_instances(list);
}

bool WorkbenchHost::update_instance(int position, const RememberedInstance& instance) {
    auto list = g_.remembered.entries();
    if (position < 1 || position > static_cast<int>(list.size())) return false;
    list[static_cast<std::size_t>(position - 1)] = instance;
    return save_instances(list);
}

bool WorkbenchHost::remove_instance(int position) {
    auto list = g_.remembered.entries();
    if (position < 1 || position > static_cast<int>(list.size())) return false;
    list.erase(list.begin() + (position - 1));
    return save_instances(list);
}

void WorkbenchHost::test_instance(const RememberedInstance& instance) {
    const InstanceTestOutcome outcome = test_logon(g_, services_, instance);
    services_.MessageBox(outcome.title, outcome.text);
}

std::vector<std::string> WorkbenchHost::tns_aliases() {
    return session::offered_tns_aliases(g_, services_);
}

}  // namespace nuvra::host
