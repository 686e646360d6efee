#pragma once
// The version check runs in two places that differ in a few rules: the global
// function the host calls, and the Connect button's own check.
namespace nuvra::version {

enum class CheckForm {
    global_function,   // fn_version_validation
    connect_sequence,  // inside the Connect button's clicked event
};

}  // namespace nuvra::version
