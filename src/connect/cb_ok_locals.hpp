#pragma once
// The locals of the Connect button's clicked event, shared by its stretches.
#include <string>

#include "runtime/services.hpp"

namespace nuvra::connect {

struct cb_ok_locals {
    // The attempt.
    runtime::Pointer oldpointer = runtime::Pointer::Arrow;
    int li_element = 0;
    int li_connect_result = 0;
    bool lb_cancelled = false;  // the person cancelled the connect

    // The session environment.
    std::string ls_nuvra_hint_dummy;
    std::string connect_date;
    std::string scrambled;
    bool lb_dba_user = false;
    std::string ls_nuvra_version;
    std::string ls_nuvra_base_version;
    std::string banner;

    // The version check.
    double ldbl_nuvra_ver = 0;
    double ldbl_nuvra_base_ver = 0;
    double ldbl_nuvra_version = 0;

    // Authorization and finalization.
    std::string ls_role;
    std::string sql;
    long ll_status = 0;
    long ll_strlen = 0;
    long ll_substrpos = 0;
    long ll_endstrpos = 0;
};

}  // namespace nuvra::connect
