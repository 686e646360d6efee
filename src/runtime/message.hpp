#pragma once
// The platform's message object: carries parameters into a window that opens
// and results out of one that closes.
#include <any>
#include <optional>
#include <string>

namespace nuvra::runtime {

struct Message {
    std::any PowerObjectParm;               // empty std::any is null
    std::optional<std::string> StringParm;  // std::nullopt is null
    std::optional<double> DoubleParm;
};

}  // namespace nuvra::runtime
