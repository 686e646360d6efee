// An expired password on the demo server, changed through the real Qt
// windows: the Change Password dialog opens over Connect, takes the new
// password twice, and the logon goes on.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "connect_as.hpp"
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
    EXPECT_EQ(g.gi_connections(), 1);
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

// The labels read as text in the window's own colours, not as controls out of
// use; after "differ" both entries are empty and the new one has the focus,
// so the password typed again is the whole password.
TEST_F(ChangePasswordTest, LabelsReadAsTextAndDifferingEntriesStartAfresh) {
    open_dialog();
    BoxAnswerer boxes(QMessageBox::Ok);
    std::vector<std::string> greyed;
    QString new_after, confirm_after, focus_after;
    Person person([&](QDialog& d) {
        for (const char* name : {"st_message", "st_new", "st_confirm"}) {
            auto* label = d.findChild<QLabel*>(name);
            if (!label) {
                greyed.push_back(name);
                continue;
            }
            const auto drawn_with = label->isEnabled() ? QPalette::Active : QPalette::Disabled;
            if (label->palette().color(drawn_with, label->foregroundRole()) !=
                d.palette().color(QPalette::Active, QPalette::WindowText))
                greyed.push_back(name);
        }
        type(&d, "sle_new_passwd", "lion1");
        type(&d, "sle_confirm_passwd", "lion2");
        QTest::keyClick(d.findChild<QLineEdit*>("sle_confirm_passwd"), Qt::Key_Return);
        // The box has been answered; the person types the password again.
        auto* new_edit = d.findChild<QLineEdit*>("sle_new_passwd");
        new_after = new_edit->text();
        confirm_after = d.findChild<QLineEdit*>("sle_confirm_passwd")->text();
        focus_after = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        QTest::keyClicks(d.focusWidget(), "lion1");
        type(&d, "sle_confirm_passwd", "lion1");
        QTest::keyClick(d.findChild<QLineEdit*>("sle_confirm_passwd"), Qt::Key_Return);
        // Refused again: the person gives up, so the test ends rather than waits.
        if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
    });
    logon_as_scott();

    const bool closed = wait_until([this] { return window->closed(); });
    EXPECT_TRUE(greyed.empty()) << greyed.front();
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen[0].text, "The two passwords differ. Type the new password twice.");
    EXPECT_EQ(new_after.toStdString(), "");
    EXPECT_EQ(confirm_after.toStdString(), "");
    EXPECT_EQ(focus_after.toStdString(), "sle_new_passwd");
    ASSERT_TRUE(closed);
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(window->result(), 1.0);
    EXPECT_EQ(window->sle_passwd.text(), "lion1");
}

// Cancel after a new password was typed twice: no logon and no change; the
// old password is still the server's (and still expired).
TEST_F(ChangePasswordTest, CancelAfterTypingANewPasswordChangesNothing) {
    open_dialog();
    BoxAnswerer boxes(QMessageBox::Ok);
    Person person([this](QDialog& d) {
        type(&d, "sle_new_passwd", "n3w");
        type(&d, "sle_confirm_passwd", "n3w");
        d.findChild<QPushButton*>("cb_cancel")->click();
    });
    logon_as_scott();

    ASSERT_TRUE(wait_until([&] { return !boxes.seen.empty(); }));
    EXPECT_EQ(person.title, "Change Password");
    EXPECT_NE(boxes.seen[0].text.find("28001:ORA-28001"), std::string::npos) << boxes.seen[0].text;
    EXPECT_FALSE(window->closed());
    EXPECT_EQ(g.gi_connections(), 0);
    EXPECT_EQ(window->sle_passwd.text(), "tiger");

    auto still = nuvra::test::connect_as(*g.db_interfaces, "demo", "SCOTT", "n3w");
    EXPECT_EQ(still->SQLDBCode, 1017) << still->SQLErrText;
    auto old = nuvra::test::connect_as(*g.db_interfaces, "demo", "SCOTT", "tiger");
    EXPECT_EQ(old->SQLDBCode, 28001) << old->SQLErrText;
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
