// The main window as a person uses it: the current connection and the open
// connections after a logon and after a disconnect, help and shortcuts.
#include "ui/qt/main_window.hpp"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>

#include "qt_fixture.hpp"
#include "ui/qt/connections_panel.hpp"
#include "ui/qt/help_document.hpp"

namespace nuvra::ui::qt::test {
namespace {

class MainWindowTest : public QtFixture {
  protected:
    MainWindowTest() {
        ui.attach(host, &main, g.g_product_name);
        services.set_help_handler([this](long owner, const std::string& file, int command,
                                         long data) { host.show_help(owner, file, command, data); },
                                  [this] { return host.help_file(); });
        main.show();
    }
    ~MainWindowTest() override { host.disconnect_all(); }

    // File > Connect..., and a logon as a person types it.
    int logon(const QString& user, const QString& password) {
        Person person({{"the Connect window",
                        [this] { return main.logon_dialog() && main.logon_dialog()->isVisible(); },
                        [this, user, password] {
                            LogonDialog& d = *main.logon_dialog();
                            const auto type = [&d](const char* name, const QString& text) {
                                auto* edit = qobject_cast<QLineEdit*>(d.widget(name));
                                edit->setFocus();
                                edit->selectAll();
                                QTest::keyClicks(edit, text);
                            };
                            type("sle_server", "demo");
                            type("sle_usrid", user);
                            type("sle_passwd", password);
                            QTest::keyClick(d.widget("sle_passwd"), Qt::Key_Return);
                        }}});
        const int result = main.connect_dialog();
        EXPECT_TRUE(person.done()) << "waiting for " << person.waiting_at();
        return result;
    }
    QString shown(const char* field) const {
        const QLabel* value = main.connections().value(field);
        return value && value->isVisibleTo(&main) ? value->text() : "(hidden)";
    }

    MainWindow main{g, host, services, ui};
};

TEST_F(MainWindowTest, ShowsTheCurrentConnectionAndTheOpenOnes) {
    EXPECT_EQ(main.windowTitle(), "Nuvra");
    EXPECT_TRUE(main.connections().state().isVisibleTo(&main));
    EXPECT_EQ(main.connections().state().text(), "Not connected.");

    ASSERT_EQ(logon("SCOTT", "tiger"), 1);
    EXPECT_EQ(main.windowTitle(), "Nuvra - SCOTT@DEMO");
    EXPECT_FALSE(main.connections().state().isVisibleTo(&main));
    const session::s_instance slot = g.g_connection_array.get(1);
    EXPECT_EQ(shown("Database"), "DEMO");
    EXPECT_EQ(shown("User"), "SCOTT");
    EXPECT_EQ(shown("Release"), QString::fromStdString(host::connection_rows(g).at(0).release));
    EXPECT_EQ(shown("DBA"), "No");
    EXPECT_EQ(shown("Block size"), QString::number(slot.l_block_size.value_or(-1)) + " KB");
    EXPECT_EQ(shown("Multiblock read count"),
              QString::number(slot.l_multiblock_read_count.value_or(-1)));
    EXPECT_EQ(main.connections().table().rowCount(), 1);
    EXPECT_EQ(main.connections().table().item(0, 2)->text(), "SCOTT");

    ASSERT_EQ(logon("SYSTEM", "manager"), 1) << "the demo's DBA account";
    EXPECT_EQ(main.windowTitle(), "Nuvra - SYSTEM@DEMO");
    EXPECT_EQ(shown("DBA"), "Yes");
    EXPECT_EQ(main.connections().table().rowCount(), 2);

    // File > Disconnect takes the current one down; the other stays and is current.
    main.disconnect_action()->trigger();
    ASSERT_TRUE(wait_until([&] { return main.connections().table().rowCount() == 1; }));
    EXPECT_EQ(main.windowTitle(), "Nuvra - SCOTT@DEMO");
    EXPECT_EQ(shown("User"), "SCOTT");

    main.disconnect_action()->trigger();
    ASSERT_TRUE(wait_until([&] { return main.connections().table().rowCount() == 0; }));
    EXPECT_EQ(main.windowTitle(), "Nuvra");
    EXPECT_TRUE(main.connections().state().isVisibleTo(&main));
    EXPECT_EQ(shown("Database"), "(hidden)");
    EXPECT_EQ(services.status_text(), "Not connected.");
}

TEST_F(MainWindowTest, MenusHaveTheUsualShortcuts) {
    EXPECT_EQ(main.exit_action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(main.connect_action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(main.help_contents_action()->shortcut(), QKeySequence(QKeySequence::HelpContents));

    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(wait_until([&] { return !main.isVisible(); }));
}

// Help > Contents shows the whole help file as formatted text: a heading per
// topic, the connect strings as a table, and links between topics that open
// the topic they name.
TEST_F(MainWindowTest, HelpShowsFormattedTextWithLinksBetweenTopics) {
    main.help_contents_action()->trigger();
    ASSERT_TRUE(wait_until([&] { return ui.help_window() && ui.help_window()->isVisible(); }));
    QTextBrowser& view = ui.help_window()->view();
    EXPECT_EQ(ui.help_window()->windowTitle(), "Nuvra Help");

    QStringList headings;
    QTextTable* connect_strings = nullptr;
    QStringList links;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 2) headings << b.text();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links << it.fragment().charFormat().anchorHref();
        QTextCursor at(b);
        if (QTextTable* table = at.currentTable(); table && b.text() == "dbhost:1521/ORCL")
            connect_strings = table;
    }
    EXPECT_EQ(headings, QStringList({"The workbench window", "Connecting to a database",
                                     "Remembered instances", "Changing an expired password",
                                     "Open connections"}));
    ASSERT_NE(connect_strings, nullptr) << "the connect strings stand in a table";
    EXPECT_EQ(connect_strings->columns(), 2);
    EXPECT_GE(connect_strings->rows(), 9);
    const QTextTableCell cell = connect_strings->cellAt(1, 1);
    EXPECT_EQ(QTextCursor(cell.firstCursorPosition()).block().text(),
              "a TNS alias the Oracle client knows");
    EXPECT_TRUE(links.contains(help_link_address(2110))) << links.join(' ').toStdString();

    // A link opens its topic in the same window.
    emit view.anchorClicked(QUrl(help_link_address(2120)));
    ASSERT_TRUE(wait_until(
        [&] { return ui.help_window()->windowTitle() == "Changing an expired password"; }));
    EXPECT_NE(view.toPlainText().indexOf("Confirm password"), -1);
    // Every line whole without scrolling sideways.
    ASSERT_TRUE(wait_until([&] { return view.horizontalScrollBar()->maximum() == 0; }))
        << "scrolls by " << view.horizontalScrollBar()->maximum();
}

TEST_F(MainWindowTest, AboutTellsVersionLicenceAndWhereFilesAre) {
    const std::string about = main.about_text().toStdString();
    for (const std::string& said :
         {std::string("Nuvra Version 3.1 R1"), std::string("Apache License, Version 2.0"),
          "INI file: " + g.ini_path(), "Local servers: " + (dir / "servers").string(),
          "Help file: " + g.g_directory_name + "Nuvra3.hlp"})
        EXPECT_NE(about.find(said), std::string::npos) << said << "\n" << about;
}

}  // namespace
}  // namespace nuvra::ui::qt::test
