#pragma once
// The frame's menu state, as set_menu_status leaves it.
namespace nuvra::host {

struct MenuState {
    bool connected = false;
    bool batch_shown = false;
};

}  // namespace nuvra::host
