// An expired password on the demo server, changed through the real Qt
// windows: the Change Password dialog opens over Connect, takes the new
// password twice, and the logon goes on.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "db/local/local_server_admin.hpp"
#include "qt_fixture.hpp"

namespace nuvra::ui::qt::test {
namespace {

class ChangePasswordTest : public QtFixture {
  protected:
    void SetUp() override {
        auto demo = db::LocalServerAdmin::open(g.db_interfaces->local_servers(), "demo");
        ASSERT_TRUE(demo) << demo.error();
        ASSERT_TRUE(demo->expire_password("SCOTT"));
    }
    void type(QWidget* root, const char* name, const QString& text) {
        auto* edit = root->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void logon_as_scott() {
        type(dialog.get(), "sle_server", "demo");
        type(dialog.get(), "sle_usrid", "SCOTT");
        type(dialog.get(), "sle_passwd", "tiger");
        QTest::keyClick(dialog->findChild<QLineEdit*>("sle_passwd"), Qt::Key_Return);
    }
};

// What a person does once the Change Password dialog is up.
struct Person {
    std::function<void(QDialog&)> act;
    std::string title;
    bool echo_hidden = false;
    QTimer timer;
    explicit Person(std::function<void(QDialog&)> action) : act(std::move(action)) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d->windowTitle() != "Change Password") return;
            timer.stop();
            title = d->windowTitle().toStdString();
            auto* edit = d->findChild<QLineEdit*>("sle_new_passwd");
            echo_hidden = edit && edit->echoMode() == QLineEdit::Password;
            act(*d);
        });
        timer.start(5);
    }
};

TEST_F(ChangePasswordTest, TheNewPasswordIsTypedTwiceAndTheLogonGoesOn) {
    open_dialog();
    Person person([this](QDialog& d) {
        type(&d, "sle_new_passwd", "n3w");
        type(&d, "sle_confirm_passwd", "n3w");
        QTest::keyClick(d.findChild<QLineEdit*>("sle_confirm_passwd"), Qt::Key_Return);
    });
    logon_as_scott();

    ASSERT_TRUE(wait_until([this] { return window->closed(); }));
    EXPECT_EQ(person.title, "Change Password");
    EXPECT_TRUE(person.echo_hidden) << "passwords are not shown";
    EXPECT_EQ(window->result(), 1.0);
    EXPECT_EQ(window->sle_passwd.text(), "n3w");
    EXPECT_EQ(g.gi_connections, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next logon takes the new password at once.
    host.disconnect_all();
    open_dialog();
    type(dialog.get(), "sle_server", "demo");
    type(dialog.get(), "sle_usrid", "SCOTT");
    type(dialog.get(), "sle_passwd", "n3w");
    QTest::keyClick(dialog->findChild<QLineEdit*>("sle_passwd"), Qt::Key_Return);
    ASSERT_TRUE(wait_until([this] { return window->closed(); }));
    EXPECT_EQ(window->result(), 1.0);
}

TEST_F(ChangePasswordTest, EscCancelsAndTheExpiryIsShownAsTheFailure) {
    open_dialog();
    BoxAnswerer boxes(QMessageBox::Ok);
    Person person([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    logon_as_scott();

    ASSERT_TRUE(wait_until([&] { return !boxes.seen.empty(); }));
    EXPECT_EQ(person.title, "Change Password");
    EXPECT_EQ(boxes.seen[0].title, "Nuvra Database Connect");
    EXPECT_NE(boxes.seen[0].text.find("28001:ORA-28001"), std::string::npos) << boxes.seen[0].text;
    EXPECT_FALSE(window->closed());
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace nuvra::ui::qt::test
