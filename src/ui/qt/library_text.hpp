#pragma once
// The texts the library's windows and the workbench host hand the Qt front end,
// in the person's language. Those layers know nothing of Qt and build their
// texts in English (the headless transcript shows them so); here a text is
// matched against the fixed texts and the patterns those layers build, and the
// pattern's translation is filled with the values the text carried. A text no
// pattern knows (a server's own message) is shown as it is.
#include <QString>
#include <span>
#include <string>

namespace nuvra::ui::qt {

enum class TextKind {
    Window,   // texts of the library's windows: titles, labels, buttons
    Title,    // message box titles
    Message,  // message box texts
    Status,   // the status bar
    Progress  // what a progress window says
};

// The translation context of a kind, as the catalogues name it.
const char* text_context(TextKind kind);

QString shown_text(TextKind kind, const std::string& text);

// Every pattern, for checking that each has a translation.
struct LibraryPattern {
    TextKind kind;
    const char* source;      // "%1", "%2", ... stand for the values
    unsigned text_args = 0;  // bit n-1 set: %n is itself a text of the library
};
std::span<const LibraryPattern> library_patterns();

}  // namespace nuvra::ui::qt
