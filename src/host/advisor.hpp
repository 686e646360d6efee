#pragma once
// The tuning-advice service. It has nothing to start locally; it answers its
// version through the buffer protocol of the platform's service: a buffer
// that is too small gets kBufferTooSmall and the needed length, negative.
#include <string>

#include "session/u_orbil.hpp"

namespace nuvra::host {

class Advisor : public session::u_orbil {
  public:
    // text must hold "v" where the version starts and " created" after it,
    // with no "v" before it.
    explicit Advisor(std::string text) : text_(std::move(text)) {}
    long orbilgetversion(long& length, std::string& buffer) override;
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// "NUVRA TUNING ADVISOR v<version> created <date>".
std::string advisor_version_text(double version, char decimal_separator);

}  // namespace nuvra::host
