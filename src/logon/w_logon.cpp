#include "logon/w_logon.hpp"

#include <array>

#include "logon/w_logon_layout.hpp"

namespace nuvra::logon {

w_logon::w_logon(session::Environment environment, ConnectEvent connect_event)
    : env(environment), connect_event_(std::move(connect_event)) {
    const auto& layout = logon_window_layout();
    title = std::string(layout.title);
    geometry = {layout.x, layout.y, layout.width, layout.height};
    background_color = layout.background_color;

    const std::array create_order{&cb_define,
                                  &st_product_version,
                                  &cbx_1,
                                  &cb_1,
                                  &ddlb_instance,
                                  &sle_passwd,
                                  &sle_server,
                                  &sle_usrid,
                                  &st_4,
                                  &st_3,
                                  &st_2,
                                  &st_1,
                                  &cb_cancel,
                                  &cb_ok,
                                  &st_product_name,
                                  &st_6,
                                  &st_7};
    for (runtime::Control* control : create_order) {
        if (const ControlLayout* entry = find_logon_layout(control->name()))
            apply_layout(*entry, *control);
        register_control(*control);
    }
}

w_logon::~w_logon() { unregister_controls(); }

void w_logon::cb_ok_clicked() {
    if (connect_event_) connect_event_(*this);
}

void w_logon::click(runtime::Control& control) {
    if (&control == &cb_ok)
        cb_ok_clicked();
    else if (&control == &cb_define)
        cb_define_clicked();
    else if (&control == &cb_1)
        cb_1_clicked();
    else if (&control == &cb_cancel)
        cb_cancel_clicked();
}

}  // namespace nuvra::logon
