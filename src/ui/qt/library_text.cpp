#include "ui/qt/library_text.hpp"

#include <QCoreApplication>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace nuvra::ui::qt {

namespace {

using K = TextKind;

// The texts as the layers below build them, word for word; a pattern's
// placeholders stand where those layers put a value.
constexpr std::array kPatterns = {
    // The Connect and Change Password windows.
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Connect")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Instance")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Connect String")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "User ID")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Password")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Sa&ve User ID and Password")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Co&nnect")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "&Setup...")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Hel&p")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Cancel")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Version")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "%1Version %2")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Change Password")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "The password of %1 has expired.")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "New password:")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "Confirm password:")},
    LibraryPattern{K::Window, QT_TRANSLATE_NOOP("Window", "OK")},

    // Message box titles: the product name, then what the box is about.
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Connect Error")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Database Connect")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Connect Warning")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Logon Error")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "Unauthorized User Account")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Version Mismatch")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Version MisMatch")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Version MisMatch Detected")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Version Compatibility")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "Installation Error")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Installation Error")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Installation")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Upgrade")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Help")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Change Password")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Save Password")},
    LibraryPattern{K::Title, QT_TRANSLATE_NOOP("Message title", "%1 Instance Setup")},

    // Message box texts.
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "Enter a valid username")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "The following message was returned:\n%1:%2")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message",
                                                 "This user account lacks the proper "
                                                 "privileges to use %1!")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message",
                                                 "This user account must be granted the \n"
                                                 "NUVRA_USER role in order to use %1.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "Insufficient Privilege !\nEither the user is not defined as "
                                     "a Nuvra user,\nor lacks the required privileges.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "The installed %1 database objects are from a more recent\r\n"
                                     "version than that which is currently running on your "
                                     "PC.\r\n")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "The installed %1 database objects are from a more recent\r\n"
                                     "version than that which is currently running on your "
                                     "PC.\r\n\r\nYou need to run a %1 release between version %2 "
                                     "and %3 \r\nin order to access this database.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "Non DBA account!\nInstallation (or an upgrade) on a new "
                                     "instance can only be done from a DBA account")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "Non DBA account !\nInstallation (or an upgrade) on a new "
                                     "instance can only be done from a DBA account")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "An older version of %1 has been detected!\nPreviously "
                                     "collected data will be lost. \nContinue anyway ?")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "This version will run, but a more recent version of %1 "
                                     "objects are installed on the database. \r\n\r\nThe latest "
                                     "version of %1 should be acquired to take advantage of all "
                                     "new features.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "The synonym NUVRA_VERSION could not be dropped to point it "
                                     "at %1.\n%2"),
                   0b10},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "The synonym NUVRA_VERSION could not be pointed at %1.\n%2\n\n"
                                     "It still designates %3."),
                   0b10},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "The synonym NUVRA_VERSION could not be pointed at %1.\n%2\n\n"
                                     "It could not be restored to designate %3.\n%4\nA DBA must "
                                     "recreate it before this database is used again."),
                   0b1010},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "The synonym NUVRA_VERSION could not be pointed at %1.\n%2\n\n"
                                     "It could not be restored to designate %3.\nA DBA must "
                                     "recreate it before this database is used again."),
                   0b10},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "Enter the new password.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message",
                                                 "The two passwords differ. Type the "
                                                 "new password twice.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "The password could not be remembered: %1."), 0b1},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "The help file %1 cannot be found or read.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "The help file %1 has no topics.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "The help file %1 has no topic %2.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "Every instance needs a name.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "No entry may span lines.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "The instances could not be saved in %1: %2."),
                   0b10},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "%1\n\nDatabase error %2:\n%3"), 0b101},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "%1 Nothing was changed."), 0b1},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message",
                                     "%1 Part of it could not be taken back. A DBA must run these "
                                     "statements, in this order, before the database is used "
                                     "again:%2"),
                   0b1},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "The %1 database objects could not be installed.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "The %1 database objects could not be upgraded.")},
    LibraryPattern{K::Message,
                   QT_TRANSLATE_NOOP("Message", "There is no connection to install on.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "There is no connection to upgrade.")},
    LibraryPattern{K::Message, QT_TRANSLATE_NOOP("Message", "The connection is not connected.")},

    // The status bar, and why a logon was not remembered.
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "Connecting...")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "Preparing environment...")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "Not connected.")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "Connect cancelled. %1"), 0b1},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "%1 Not saved: %2."), 0b11},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "%1 %2 is now current.")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "no remembered instance is chosen")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "%1 is not a remembered instance")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "the connect string differs from %1's")},
    LibraryPattern{K::Status,
                   QT_TRANSLATE_NOOP("Status", "%1 is no longer in the remembered list")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "the password could not be remembered")},
    LibraryPattern{K::Status,
                   QT_TRANSLATE_NOOP("Status", "the INI file %1 stayed locked by another program")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status",
                                                "the INI file %1 is read-only or cannot "
                                                "hold the entries")},
    LibraryPattern{K::Status, QT_TRANSLATE_NOOP("Status", "the INI file %1 cannot be written")},

    // Progress windows.
    LibraryPattern{K::Progress, QT_TRANSLATE_NOOP("Progress", "Connecting to %1...")},
    LibraryPattern{K::Progress, QT_TRANSLATE_NOOP("Progress", "Creating the version table %1")},
    LibraryPattern{K::Progress,
                   QT_TRANSLATE_NOOP("Progress", "Creating the base version table %1")},
    LibraryPattern{K::Progress,
                   QT_TRANSLATE_NOOP("Progress", "Creating the user table nuvra_user")},
    LibraryPattern{K::Progress, QT_TRANSLATE_NOOP("Progress", "Registering %1")},
    LibraryPattern{K::Progress,
                   QT_TRANSLATE_NOOP("Progress", "Creating the public synonym NUVRA_VERSION")},
    LibraryPattern{K::Progress,
                   QT_TRANSLATE_NOOP("Progress", "Creating the public synonym NUVRA_BASE_VERSION")},
    LibraryPattern{K::Progress, QT_TRANSLATE_NOOP("Progress", "Pointing NUVRA_VERSION at %1")},
    LibraryPattern{K::Progress, QT_TRANSLATE_NOOP("Progress", "Installation complete")},
};

// A pattern as literal parts and the placeholders between them:
// literals[i], then %placeholders[i], then literals[i + 1], ...
struct Compiled {
    const LibraryPattern* pattern;
    std::vector<QString> literals;  // one more than placeholders, each possibly empty
    std::vector<int> placeholders;
};

using Values = std::array<std::optional<QStringView>, 9>;

// "%n" at text[i]: n, else 0.
int placeholder_at(const QString& text, qsizetype i) {
    if (text[i] != '%' || i + 1 >= text.size()) return 0;
    const QChar digit = text[i + 1];
    return digit >= '1' && digit <= '9' ? digit.digitValue() : 0;
}

Compiled compile(const LibraryPattern& pattern) {
    const QString source = QString::fromUtf8(pattern.source);
    Compiled compiled{&pattern, {}, {}};
    QString literal;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (const int n = placeholder_at(source, i)) {
            compiled.literals.push_back(std::exchange(literal, {}));
            compiled.placeholders.push_back(n);
            ++i;
        } else {
            literal += source[i];
        }
    }
    compiled.literals.push_back(literal);
    return compiled;
}

// Whether text from at matches the pattern from placeholder i on, those
// before having taken their values. A placeholder takes the shortest text that lets
// the rest match; one seen before must repeat its value.
bool match_from(const Compiled& c, QStringView text, std::size_t i, qsizetype at, Values& values) {
    if (i == c.placeholders.size()) return at == text.size();
    const QString& next = c.literals[i + 1];
    std::optional<QStringView>& value = values[static_cast<std::size_t>(c.placeholders[i] - 1)];
    if (value) {
        const QStringView rest = text.sliced(at);
        return rest.startsWith(*value) && rest.sliced(value->size()).startsWith(next) &&
               match_from(c, text, i + 1, at + value->size() + next.size(), values);
    }
    for (qsizetype end = text.indexOf(next, at); end >= 0; end = text.indexOf(next, end + 1)) {
        value = text.sliced(at, end - at);
        if (match_from(c, text, i + 1, end + next.size(), values)) return true;
    }
    value.reset();
    return false;
}

// The placeholders' values when text is the pattern filled in.
std::optional<Values> match(const Compiled& c, QStringView text) {
    Values values;
    if (!text.startsWith(c.literals.front()) ||
        !match_from(c, text, 0, c.literals.front().size(), values))
        return std::nullopt;
    return values;
}

const std::vector<Compiled>& compiled() {
    static const std::vector<Compiled> all = [] {
        std::vector<Compiled> list;
        for (const LibraryPattern& pattern : kPatterns) list.push_back(compile(pattern));
        return list;
    }();
    return all;
}

// Puts each value where its placeholder stands, in one pass, so that a value
// holding "%2" stays as it is.
QString fill(const QString& translation, const std::array<QString, 9>& values) {
    QString out;
    for (qsizetype i = 0; i < translation.size(); ++i) {
        if (const int n = placeholder_at(translation, i)) {
            out += values[static_cast<std::size_t>(n - 1)];
            ++i;
        } else {
            out += translation[i];
        }
    }
    return out;
}

std::optional<QString> translate(TextKind kind, const QString& text, bool any_kind) {
    for (const Compiled& c : compiled()) {
        if (!any_kind && c.pattern->kind != kind) continue;
        const std::optional<Values> found = match(c, text);
        if (!found) continue;
        std::array<QString, 9> values;
        for (int n = 1; n <= 9; ++n) {
            const auto& taken = (*found)[static_cast<std::size_t>(n - 1)];
            if (!taken) continue;
            QString value = taken->toString();
            if (c.pattern->text_args & (1u << (n - 1))) {
                if (auto inner = translate(kind, value, false))
                    value = *inner;
                else if (auto other = translate(kind, value, true))
                    value = *other;
            }
            values[static_cast<std::size_t>(n - 1)] = value;
        }
        return fill(QCoreApplication::translate(text_context(c.pattern->kind), c.pattern->source),
                    values);
    }
    return std::nullopt;
}

}  // namespace

const char* text_context(TextKind kind) {
    switch (kind) {
        case TextKind::Window:
            return "Window";
        case TextKind::Title:
            return "Message title";
        case TextKind::Message:
            return "Message";
        case TextKind::Status:
            return "Status";
        case TextKind::Progress:
            return "Progress";
    }
    return "";
}

QString shown_text(TextKind kind, const std::string& text) {
    const QString original = QString::fromStdString(text);
    return translate(kind, original, false).value_or(original);
}

std::span<const LibraryPattern> library_patterns() { return kPatterns; }

}  // namespace nuvra::ui::qt
