// The windows in the person's language: the German catalogue complete, a
// German locale showing German windows and messages, English where English is
// asked for, and the language chosen from the environment as a desktop sets it.
#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTranslator>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>

#include "qt_fixture.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/translations.hpp"
#include "version/version_messages.hpp"

namespace nuvra::ui::qt::test {
namespace {

const QString kCatalogue = NUVRA_SOURCE_DIR "/data/translations/nuvra_de.ts";
const QString kBuilt = NUVRA_TRANSLATIONS_BUILD_DIR;

class TranslationTest : public QtFixture {
  protected:
    ~TranslationTest() override { install_translations(QLocale::c(), {kBuilt}); }
    static QString german() {
        return install_translations(QLocale(QLocale::German, QLocale::Germany), {kBuilt});
    }
};

struct Message {
    QString context, source, translation, type;
};

// Every message of a .ts file, its texts as Qt reads them (a <byte> element
// is the character it names).
std::vector<Message> read_catalogue(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString context, *text = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"message") messages.push_back({context, {}, {}, {}});
            if (xml.name() == u"name") context = xml.readElementText();
            if (xml.name() == u"source") text = &messages.back().source;
            if (xml.name() == u"translation") {
                text = &messages.back().translation;
                messages.back().type = xml.attributes().value("type").toString();
            }
            if (xml.name() == u"byte" && text)
                *text += QChar(xml.attributes().value("value").toString().toUInt(nullptr, 16));
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement() &&
                   (xml.name() == u"source" || xml.name() == u"translation")) {
            text = nullptr;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QStringList placeholders(const QString& text) {
    QStringList found;
    for (const auto& m : QRegularExpression("%[1-9]").globalMatch(text)) found << m.captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

// The catalogue as it stands, and as the sources would make it now: every text
// the windows show has its German, none is left unfinished.
TEST_F(TranslationTest, TheGermanCatalogueIsComplete) {
    nuvra::test::TempDir scratch("catalogue");
    const std::string fresh = (scratch.path() / "nuvra_de.ts").string();
    ASSERT_TRUE(QFile::copy(kCatalogue, QString::fromStdString(fresh)));
    const std::string refresh = "'" NUVRA_LUPDATE "' -silent -no-obsolete -locations none '" +
                                std::string(NUVRA_SOURCE_DIR) + "/src/ui/qt' -ts '" + fresh + "'";
    ASSERT_EQ(std::system(refresh.c_str()), 0) << refresh;
    const auto messages = read_catalogue(kCatalogue);
    const auto now = read_catalogue(QString::fromStdString(fresh));
    ASSERT_GT(messages.size(), 100u);
    EXPECT_EQ(now.size(), messages.size()) << "the sources have texts the catalogue lacks";
    for (const Message& m : now) {
        SCOPED_TRACE((m.context + " | " + m.source).toStdString());
        EXPECT_EQ(m.type, "");
    }
    for (const Message& m : messages) {
        SCOPED_TRACE((m.context + " | " + m.source).toStdString());
        // Not unfinished, nor left over from texts the code no longer has.
        EXPECT_EQ(m.type, "");
        EXPECT_FALSE(m.translation.isEmpty());
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source));
        // An access key stays an access key.
        EXPECT_EQ(m.source.contains(QRegularExpression("&[^&]")),
                  m.translation.contains(QRegularExpression("&[^&]")));
    }
}

// The catalogue the build made holds every text the layers below hand the
// windows: none was added to the code without its translation.
TEST_F(TranslationTest, TheBuiltCatalogueTranslatesEveryLibraryText) {
    QTranslator translator;
    ASSERT_TRUE(translator.load("nuvra_de", kBuilt));
    for (const LibraryPattern& p : library_patterns())
        EXPECT_FALSE(translator.translate(text_context(p.kind), p.source).isEmpty())
            << text_context(p.kind) << " | " << p.source;
}

TEST_F(TranslationTest, AGermanLocaleShowsTheWindowsAndMessagesInGerman) {
    ASSERT_EQ(german(), "de");
    LogonDialog& d = open_dialog();
    EXPECT_EQ(d.windowTitle(), "Verbinden");
    const auto label = [this](const char* name) {
        return widget<QLabel>(name)->text().remove('&');
    };
    const auto button = [this](const char* name) {
        return qobject_cast<QAbstractButton*>(dialog->widget(name))->text();
    };
    EXPECT_EQ(label("st_1"), "Instanz");
    EXPECT_EQ(label("st_2"), "Verbindung");
    EXPECT_EQ(label("st_3"), "Benutzer");
    EXPECT_EQ(label("st_4"), "Kennwort");
    EXPECT_EQ(button("cbx_1"), "Benutzer und Kennwort &merken");
    EXPECT_EQ(button("cb_ok"), "&Verbinden");
    EXPECT_EQ(button("cb_define"), "&Einrichten...");
    EXPECT_EQ(button("cb_1"), "&Hilfe");
    EXPECT_EQ(button("cb_cancel"), "Abbrechen");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(d.widget("sle_passwd"))->text(QAccessible::Name),
        "Kennwort");
    // German labels fit as the English ones do: the window grows to hold them.
    for (const char* name : {"st_1", "st_2", "st_3", "st_4"})
        EXPECT_LE(QFontMetrics(d.widget(name)->font()).horizontalAdvance(label(name)),
                  d.widget(name)->contentsRect().width())
            << name;

    // The workbench's own message, and Qt's own button in it.
    BoxAnswerer person(QMessageBox::Ok);
    widget<QLineEdit>("sle_usrid")->clear();
    window->sle_usrid.set_text("");
    widget<QPushButton>("cb_ok")->click();
    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].title, "Nuvra Verbindungsfehler");
    EXPECT_EQ(person.seen[0].text, "Geben Sie einen gültigen Benutzernamen ein");
    // The model keeps the texts the description fixes: the headless
    // transcript and every other layer see them in English.
    EXPECT_EQ(window->cb_cancel.text(), "Cancel");
    EXPECT_EQ(services.status_text(), "Not connected.");

    // Menus and the status bar of the main window.
    MainWindow main(g, host, services, ui);
    EXPECT_EQ(main.menuBar()->actions().front()->text(), "&Datei");
    EXPECT_EQ(main.connect_action()->text(), "&Verbinden...");
    services.SetMicroHelp("Demo @demo is now current.");
    EXPECT_EQ(main.statusBar()->currentMessage(), "Demo @demo ist jetzt aktuell.");
}

// Texts built of fixed parts and values: the parts translated, the values
// (names, numbers, a server's own message) kept as they came.
TEST_F(TranslationTest, TextsBuiltOfPartsAndValuesKeepTheirValues) {
    ASSERT_EQ(german(), "de");
    const struct {
        TextKind kind;
        std::string english;
        QString german;
    } cases[] = {
        {TextKind::Title, "Nuvra Database Connect", "Nuvra Datenbankverbindung"},
        {TextKind::Message,
         "The following message was returned:\n1017:ORA-01017: invalid username/password",
         "Folgende Meldung wurde zurückgegeben:\n1017:ORA-01017: invalid username/password"},
        {TextKind::Message, version::client_too_old_box("Nuvra", 3.2, 3.0, '.').text,
         "Die installierten Nuvra-Datenbankobjekte stammen von einer neueren\r\nVersion als der, "
         "die auf Ihrem PC läuft.\r\n\r\nUm auf diese Datenbank zuzugreifen, brauchen Sie eine "
         "Nuvra-Version \r\nzwischen 3 und 3.2."},
        {TextKind::Message, version::compatibility_box("Nuvra").text,
         "Diese Version läuft, aber auf der Datenbank sind Nuvra-Objekte einer neueren Version "
         "installiert. \r\n\r\nBeschaffen Sie die neueste Version von Nuvra, um alle neuen "
         "Funktionen zu nutzen."},
        // A part that is itself a text of the library is translated too.
        {TextKind::Status,
         "Demo @prod is now current. Not saved: the connect string differs from Demo's.",
         "Demo @prod ist jetzt aktuell. Nicht gespeichert: die Verbindung weicht von der von "
         "Demo ab."},
        {TextKind::Status, "Connect cancelled. Not connected.",
         "Verbindungsaufbau abgebrochen. Nicht verbunden."},
        {TextKind::Progress, "Connecting to Demo (demo)...",
         "Verbindung zu Demo (demo) wird hergestellt..."},
        // A value that looks like a placeholder stays what it is.
        {TextKind::Title, "%2 Connect Error", "%2 Verbindungsfehler"},
        {TextKind::Window, "The password of %1%2 has expired.",
         "Das Kennwort von %1%2 ist abgelaufen."},
        // A text the library did not build is shown as it came.
        {TextKind::Message, "ORA-28002: the password will expire within 7 days",
         "ORA-28002: the password will expire within 7 days"},
        {TextKind::Window, "Cancel me", "Cancel me"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_text(c.kind, c.english), c.german) << c.english;
}

TEST_F(TranslationTest, EnglishAndTheCLocaleShowEnglish) {
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()}) {
        ASSERT_EQ(german(), "de");
        EXPECT_EQ(install_translations(locale, {kBuilt}), "") << locale.name().toStdString();
        EXPECT_EQ(shown_text(TextKind::Window, "Cancel"), "Cancel");
        EXPECT_EQ(QCoreApplication::translate("MainWindow", "&File"), "&File");
    }
}

// As a desktop session sets it: LANGUAGE (a list) before the locale, and
// English, or C, when that comes first. Each case runs in a process of its
// own, which reads its environment once.
TEST_F(TranslationTest, TheLanguageComesFromTheEnvironment) {
    const struct {
        const char* env;
        const char* shown;
    } cases[] = {
        {"LANG=de_DE.UTF-8", "Abbrechen"},
        {"LC_ALL=de_AT.UTF-8 LANG=en_US.UTF-8", "Abbrechen"},
        {"LANGUAGE=C LANG=de_DE.UTF-8", "Cancel"},
        {"LANG=en_US.UTF-8", "Cancel"},
        {"LANGUAGE=en:de LANG=de_DE.UTF-8", "Cancel"},
        {"LANGUAGE=fr:de LANG=en_US.UTF-8", "Abbrechen"},
        {"LANG=C", "Cancel"},
    };
    for (const auto& c : cases) {
        const std::string command =
            std::string("env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LANG ") + c.env + " /proc/" +
            std::to_string(::getpid()) + "/exe --shown-cancel '" + kBuilt.toStdString() +
            "' 2>/dev/null";
        FILE* child = ::popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, child) != nullptr;
        ::pclose(child);
        ASSERT_TRUE(read) << c.env;
        EXPECT_EQ(QString::fromUtf8(line).trimmed(), QString::fromUtf8(c.shown)) << c.env;
    }
}

}  // namespace
}  // namespace nuvra::ui::qt::test
