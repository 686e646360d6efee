#pragma once
// Text that stays where it is for as long as its owner lives: a file's text
// as read or mapped. A reader may refer to it there instead of copying it.
#include <memory>
#include <string_view>

namespace nuvra::runtime {

struct KeptText {
    std::shared_ptr<const void> owner;  // keeps text where it is
    std::string_view text;

    bool holds(std::string_view part) const {
        return owner && !part.empty() && part.data() >= text.data() &&
               part.data() + part.size() <= text.data() + text.size();
    }
};

}  // namespace nuvra::runtime
