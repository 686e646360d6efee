#pragma once
// What the host may hand to the logon window when it opens it.
#include <string>

namespace nuvra::session {

struct s_logon_params {
    std::string s_server;    // connect string, with or without a leading "@"
    std::string s_instance;  // instance name as listed
    std::string s_username;
    std::string s_password;  // carried; the window shows the slot's own password
    int i_trans_index = 0;
};

}  // namespace nuvra::session
