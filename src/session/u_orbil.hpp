#pragma once
// The host's tuning-advice service object.
#include <string>

namespace nuvra::session {

class u_orbil {
  public:
    // What orbilgetversion answers when the buffer is too small.
    static constexpr long kBufferTooSmall = 1003;

    virtual ~u_orbil() = default;
    // Fills buffer with the service's version text. 0 on success;
    // kBufferTooSmall when the buffer (its length) is too small, the needed
    // length then in length.
    virtual long orbilgetversion(long& length, std::string& buffer) = 0;
};

}  // namespace nuvra::session
