// The Connect dialog as a person uses it: typing into the real widgets,
// keys, access keys, tab order and the message boxes, on the demo server.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "db/local/local_server_admin.hpp"
#include "qt_fixture.hpp"
#include "ui/qt/connection_list_window.hpp"
#include "ui/qt/layout_units.hpp"
#include "ui/qt/main_window.hpp"

namespace nuvra::ui::qt::test {
namespace {

class LogonDialogTest : public QtFixture {
  protected:
    void type(const std::string& control, const QString& text) {
        auto* edit = widget<QLineEdit>(control);
        ASSERT_NE(edit, nullptr) << control;
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Fills the fields as a person does and presses Enter in the password field.
    void logon(const QString& user, const QString& password) {
        type("sle_server", "demo");
        type("sle_usrid", user);
        type("sle_passwd", password);
        QTest::keyClick(widget<QLineEdit>("sle_passwd"), Qt::Key_Return);
    }
};

TEST_F(LogonDialogTest, OpensAsLaidOut) {
    // Remembered in this order, which the list keeps.
    g.remembered = {{"Zulu", "", "", ""}, {"Alpha", "", "", ""}, {"Demo", "", "", ""}};
    LogonDialog& d = open_dialog();

    EXPECT_EQ(d.windowTitle(), "Connect");
    EXPECT_EQ(d.size(), d.scale().to_pixels(window->geometry).size());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(160, 160, 164));
    EXPECT_EQ(widget<QLabel>("st_product_name")->text(), "Nuvra");
    EXPECT_EQ(widget<QLabel>("st_product_version")->text(), "Version 3.1 R1");
    // Disabled in the model so that it never takes the focus; shown enabled,
    // so that a screen reader does not call it unavailable.
    EXPECT_FALSE(window->st_1.enabled());
    EXPECT_EQ(widget<QLabel>("st_1")->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(widget<QLabel>("st_1")->isEnabled());
    EXPECT_EQ(widget<QLabel>("st_1")->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(widget<QLineEdit>("sle_passwd")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget<QLineEdit>("sle_usrid")->echoMode(), QLineEdit::Normal);

    auto* list = widget<QComboBox>("ddlb_instance");
    EXPECT_FALSE(list->isEditable());
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, QStringList({"Zulu", "Alpha", "Demo"}));

    EXPECT_TRUE(widget<QPushButton>("cb_ok")->isDefault());
    EXPECT_EQ(widget<QPushButton>("cb_ok")->geometry(),
              d.scale().to_pixels(window->cb_ok.geometry));
    EXPECT_EQ(QApplication::focusWidget(), widget<QLineEdit>("sle_usrid"));
}

// A long user name and a passphrase typed key by key reach the server whole:
// were either cut, the logon would fail with ORA-01017.
TEST_F(LogonDialogTest, ALongUserAndPassphraseTypedKeyByKeyLogOn) {
    const std::string user = "APP_REPORTING_READONLY_SVC_001";  // 30: the longest taken here
    const std::string passphrase = "correct horse battery staple 4 ever!";
    ASSERT_EQ(user.size(), 30u);
    ASSERT_EQ(passphrase.size(), 36u);
    {
        auto demo = db::LocalServerAdmin::open(g.db_interfaces->local_servers(), "demo");
        ASSERT_TRUE(demo) << demo.error();
        ASSERT_TRUE(demo->add_account(user, passphrase, db::HashStrength::minimum));
        ASSERT_TRUE(demo->grant_role(user, "NUVRA_USER"));
        ASSERT_TRUE(demo->register_user(user, std::nullopt, 7));
    }
    open_dialog();
    BoxAnswerer boxes(QMessageBox::Ok);
    logon(QString::fromStdString(user), QString::fromStdString(passphrase));

    ASSERT_TRUE(wait_until([this] { return window->closed(); }))
        << (boxes.seen.empty() ? "" : boxes.seen[0].text);
    EXPECT_EQ(window->result(), 1.0);
    EXPECT_EQ(window->sle_usrid.text(), user);
    EXPECT_EQ(g.g_connection_array.get(1).s_userid, user);
    EXPECT_EQ(g.g_connection_array.get(1).t_sqlca->LogPass, passphrase);
}

TEST_F(LogonDialogTest, TypedTextReachesTheModelAndEnterConnects) {
    LogonDialog& d = open_dialog();
    type("sle_server", "demo");
    type("sle_usrid", "SCOTT");
    type("sle_passwd", "tiger");
    EXPECT_EQ(window->sle_server.text(), "demo");
    EXPECT_EQ(window->sle_usrid.text(), "SCOTT");
    EXPECT_EQ(window->sle_passwd.text(), "tiger");

    QTest::keyClick(widget<QLineEdit>("sle_passwd"), Qt::Key_Return);

    EXPECT_EQ(window->result(), 1.0);
    EXPECT_EQ(d.result(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(g.gi_connections(), 1);
    EXPECT_NE(services.status_text().find("is now current."), std::string::npos)
        << services.status_text();
    EXPECT_EQ(services.pointer(), runtime::Pointer::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LogonDialogTest, PickingAnInstanceShowsWhatTheEventFilledIn) {
    LogonDialog& d = open_dialog();
    (void)d;
    auto* list = widget<QComboBox>("ddlb_instance");
    ASSERT_EQ(list->count(), 1);  // the demo server, remembered at the first start
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window->ddlb_instance.selected_index(), 1);
    EXPECT_EQ(window->focused(), &window->ddlb_instance);
    EXPECT_EQ(widget<QLineEdit>("sle_server")->text(), "demo");
    EXPECT_EQ(g.g_instance_index, 1);
}

// Esc and the title bar's close button both act as Cancel.
TEST_F(LogonDialogTest, EscAndCloseCancel) {
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close button");
        LogonDialog& d = open_dialog();
        if (esc)
            QTest::keyClick(widget<QLineEdit>("sle_usrid"), Qt::Key_Escape);
        else
            d.close();
        EXPECT_EQ(window->result(), -1.0);
        EXPECT_EQ(d.result(), -1);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(host.menu_state().connected);
    }
}

TEST_F(LogonDialogTest, WrongPasswordShowsTheErrorAndTheDialogStays) {
    LogonDialog& d = open_dialog();
    BoxAnswerer person(QMessageBox::Ok);
    logon("SCOTT", "wrong");

    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].title, "Nuvra Database Connect");
    EXPECT_NE(person.seen[0].text.find("1017"), std::string::npos) << person.seen[0].text;
    EXPECT_EQ(person.seen[0].icon, QMessageBox::Information);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(window->closed());
    EXPECT_EQ(g.gi_connections(), 0);
    // The focus went back to the user ID, with its text selected for retyping.
    auto* user = widget<QLineEdit>("sle_usrid");
    EXPECT_EQ(window->focused(), &window->sle_usrid);
    // Once the dialog is active again.
    ASSERT_TRUE(wait_until([&] { return QApplication::focusWidget() == user; }));
    EXPECT_EQ(user->selectedText(), "SCOTT");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A second attempt from the same dialog succeeds.
    user->selectAll();
    QTest::keyClicks(user, "SCOTT");
    auto* password = widget<QLineEdit>("sle_passwd");
    password->selectAll();
    QTest::keyClicks(password, "tiger");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(d.result(), 1);
}

TEST_F(LogonDialogTest, AfterARefusedLogonFileDisconnectTakesTheCurrentConnectionDown) {
    MainWindow main(g, host, services, ui);
    open_dialog();
    logon("SCOTT", "tiger");
    ASSERT_EQ(g.gi_connections(), 1);

    LogonDialog& d = open_dialog();
    {
        BoxAnswerer person(QMessageBox::Ok);
        logon("SCOTT", "wrong");
        ASSERT_EQ(person.seen.size(), 1u);
    }
    widget<QPushButton>("cb_cancel")->click();
    ASSERT_FALSE(d.isVisible());
    EXPECT_EQ(main.statusBar()->currentMessage(), "Demo @demo is now current.");
    ASSERT_TRUE(main.disconnect_action()->isEnabled());

    main.disconnect_action()->trigger();
    EXPECT_EQ(g.gi_connections(), 0);
    EXPECT_FALSE(host.menu_state().connected);
    EXPECT_FALSE(main.disconnect_action()->isEnabled());
    EXPECT_EQ(main.statusBar()->currentMessage(), "Not connected.");
}

TEST_F(LogonDialogTest, ConnectionListIsRebuiltAfterTheDialogClosed) {
    services.run_event([this] { host.open_connection_list(); });
    ConnectionListWindow* list = ui.connection_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->table().rowCount(), 0);

    LogonDialog& d = open_dialog();
    logon("SCOTT", "tiger");
    // The rebuild was posted: it has not run inside the Connect event.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(list->table().rowCount(), 0);

    ASSERT_TRUE(wait_until([&] { return list->table().rowCount() == 1; }));
    const host::ConnectionRow& row = list->rows().at(0);
    EXPECT_EQ(row.slot, 1);
    EXPECT_EQ(row.database, "DEMO");
    EXPECT_EQ(row.user, "SCOTT");
    EXPECT_EQ(list->table().item(0, 2)->text(), "SCOTT");
}

TEST_F(LogonDialogTest, TabMovesThroughTheFieldsInTabOrder) {
    LogonDialog& d = open_dialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const std::vector<std::string> order{"sle_passwd",    "cbx_1",      "cb_ok",
                                         "cb_define",     "cb_1",       "cb_cancel",
                                         "ddlb_instance", "sle_server", "sle_usrid"};
    for (const std::string& next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.widget(next)) << next;
        ASSERT_NE(window->focused(), nullptr);
        EXPECT_EQ(window->focused()->name(), next);
    }
}

TEST_F(LogonDialogTest, AccessKeys) {
    LogonDialog& d = open_dialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const struct {
        const char* control;
        Qt::Key key;
    } keys[] = {
        {"cbx_1", Qt::Key_V}, {"cb_ok", Qt::Key_N}, {"cb_define", Qt::Key_S}, {"cb_1", Qt::Key_P}};
    for (const auto& k : keys) {
        auto* button = widget<QAbstractButton>(k.control);
        ASSERT_NE(button, nullptr) << k.control;
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | k.key))
            << k.control;
    }
    EXPECT_EQ(QKeySequence::mnemonic(widget<QPushButton>("cb_cancel")->text()), QKeySequence());

    QTest::keyClick(&d, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(wait_until([&] { return window->cbx_1.checked(); }));

    type("sle_server", "demo");
    type("sle_usrid", "SCOTT");
    type("sle_passwd", "tiger");
    QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(wait_until([&] { return d.result() == 1; }));
    EXPECT_EQ(window->result(), 1.0);
}

}  // namespace
}  // namespace nuvra::ui::qt::test
