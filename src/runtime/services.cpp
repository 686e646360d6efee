/*
 * Gives each value of Icon, Buttons and Pointer a lower-case name.
 */
#include "runtime/services.hpp"

namespace nuvra::runtime {

const char* to_string(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return "information";
        case Icon::StopSign:
            return "stopsign";
        case Icon::Exclamation:
            return "exclamation";
        case Icon::Question:
            return "question";
        case Icon::None:
            return "none";
    }
    // Reached only for a value outside the enumerators, such as one cast from an out-of-range
    // integer; every enumerator has its own case, so a compiler can warn when one is added without
    // a name.
    return "?";
}

const char* to_string(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return "ok";
        case Buttons::OKCancel:
            return "okcancel";
        case Buttons::YesNo:
            return "yesno";
        case Buttons::YesNoCancel:
            return "yesnocancel";
        case Buttons::RetryCancel:
            return "retrycancel";
        case Buttons::AbortRetryIgnore:
            return "abortretryignore";
    }
    // The same fallback as for Icon: every enumerator has its own case above.
    return "?";
}

const char* to_string(Pointer pointer) {
    switch (pointer) {
        case Pointer::Arrow:
            return "arrow";
        case Pointer::HourGlass:
            return "hourglass";
        case Pointer::Beam:
            return "beam";
        case Pointer::Cross:
            return "cross";
        case Pointer::SizeNS:
            return "sizens";
        case Pointer::SizeWE:
            return "sizewe";
    }
    return "?";
}

}  // namespace nuvra::runtime
