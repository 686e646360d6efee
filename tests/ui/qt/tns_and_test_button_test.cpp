// TNS aliases offered where a connect string is typed, and the set-up form's
// Test button, through the real widgets on the offscreen platform.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "qt_fixture.hpp"
#include "ui/qt/instance_form.hpp"

namespace nuvra::ui::qt::test {
namespace {

class TnsAndTestButtonTest : public QtFixture {
  protected:
    TnsAndTestButtonTest() {
        std::filesystem::create_directories(dir / "tns");
        std::ofstream(dir / "tns" / "tnsnames.ora")
            << "# the team's databases\n"
               "PROD.WORLD, PROD =\n"
               "  (DESCRIPTION =\n"
               "    (ADDRESS = (PROTOCOL = TCP)(HOST = prod)(PORT = 1521))\n"
               "  )\n"
               "dev = (DESCRIPTION = (ADDRESS = (HOST = dev)))\n"
               "Payroll = (DESCRIPTION = (ADDRESS = (HOST = pay)))\n";
        ::setenv("TNS_ADMIN", (dir / "tns").c_str(), 1);
    }
    ~TnsAndTestButtonTest() override { ::unsetenv("TNS_ADMIN"); }

    InstanceFormTools tools() {
        return {host.tns_aliases(),
                [this](const host::RememberedInstance& instance) { host.test_instance(instance); }};
    }
    std::string ini_bytes() const {
        std::stringstream text;
        text << std::ifstream(g.ini_path(), std::ios::binary).rdbuf();
        return text.str();
    }
};

const QStringList kAliases{"PROD.WORLD", "PROD", "dev", "Payroll"};

QStringList rows(QAbstractItemModel* model) {
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 0).data().toString();
    return out;
}

TEST_F(TnsAndTestButtonTest, TheConnectStringFieldCompletesAliases) {
    open_dialog();
    auto* server = widget<QLineEdit>("sle_server");
    ASSERT_NE(server->completer(), nullptr);
    EXPECT_EQ(rows(server->completer()->model()), kAliases) << "in the file's order";

    server->setFocus();
    server->clear();
    QTest::keyClicks(server, "p");
    QAbstractItemView* popup = server->completer()->popup();
    ASSERT_TRUE(wait_until([&] { return popup->isVisible(); }));
    EXPECT_EQ(server->completer()->completionCount(), 3) << "any case, from the start";
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(server->text(), "PROD");
    EXPECT_EQ(window->sle_server.text(), "PROD") << "the model has what was chosen";

    // Typing on keeps what is typed: a completion is an offer, nothing more.
    QTest::keyClicks(server, ".EXTRA");
    EXPECT_EQ(window->sle_server.text(), "PROD.EXTRA");
}

TEST_F(TnsAndTestButtonTest, TheSetupFormOffersTheAliasesToChooseFrom) {
    InstanceForm form({"Far", "dbhost:1521/ORCL", "", ""}, "Edit Instance", nullptr, tools());
    form.show();
    QComboBox& choice = form.connect_choice();
    QStringList listed;
    for (int i = 0; i < choice.count(); ++i) listed << choice.itemText(i);
    EXPECT_EQ(listed, kAliases);
    EXPECT_EQ(form.connect_string().text(), "dbhost:1521/ORCL") << "what was there stays";

    choice.setCurrentIndex(2);
    EXPECT_EQ(form.instance().connect, "dev");
    form.connect_string().clear();
    QTest::keyClicks(&form.connect_string(), "other:1521/x");
    EXPECT_EQ(form.instance().connect, "other:1521/x") << "typed freely as well";
}

TEST_F(TnsAndTestButtonTest, TestSaysWhatItReachedTakesNoSlotAndWritesNothing) {
    const std::string before = ini_bytes();
    ASSERT_FALSE(before.empty());
    BoxAnswerer boxes(QMessageBox::Ok);

    InstanceForm form({"Demo", "demo", "SCOTT", "tiger"}, "Edit Instance", nullptr, tools());
    form.show();
    ASSERT_NE(form.test_button(), nullptr);
    form.test_button()->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Nuvra Instance Setup");
    EXPECT_EQ(boxes.seen[0].text.rfind("Reached demo as SCOTT.\nOracle", 0), 0u)
        << boxes.seen[0].text;

    form.password().setText("wrong");
    form.test_button()->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].title, "Nuvra Database Connect");
    EXPECT_EQ(boxes.seen[1].text,
              "The following message was returned:\n"
              "1017:ORA-01017: invalid username/password; logon denied");

    EXPECT_TRUE(form.isVisible()) << "the form stays open";
    EXPECT_EQ(form.instance().password, "wrong") << "the form keeps what it holds";
    EXPECT_EQ(g.g_connection_array.UpperBound(), 0) << "no slot taken";
    EXPECT_EQ(g.gi_connections(), 0);
    EXPECT_FALSE(host.menu_state().connected);
    EXPECT_EQ(ini_bytes(), before) << "the INI file is byte for byte as it was";
}

TEST_F(TnsAndTestButtonTest, TestAsksForAPasswordTheFormDoesNotHold) {
    const std::string before = ini_bytes();
    BoxAnswerer boxes(QMessageBox::Ok);
    int asked = 0;
    QString answer = "tiger";
    QTimer prompt;
    QObject::connect(&prompt, &QTimer::timeout, [&] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!input || !input->isVisible()) return;
        ++asked;
        EXPECT_EQ(input->labelText(), "Password for SCOTT:");
        EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
        if (answer.isEmpty()) {
            input->reject();
            return;
        }
        input->setTextValue(answer);
        input->accept();
    });
    prompt.start(5);

    // Also typed as SQL*Plus does: the parts go into the form's fields first.
    InstanceForm form({"Demo", "", "SCOTT@demo", ""}, "Edit Instance", nullptr, tools());
    form.show();
    form.test_button()->click();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Nuvra Instance Setup");
    EXPECT_EQ(form.user().text(), "SCOTT");
    EXPECT_EQ(form.connect_string().text(), "demo");
    EXPECT_EQ(form.password().text(), "") << "the answer serves this test only";

    answer.clear();  // the prompt cancelled: no logon
    form.test_button()->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(ini_bytes(), before);
}

TEST_F(TnsAndTestButtonTest, OkNeverKeepsAPasswordInTheUserId) {
    InstanceForm form({"Demo", "", "", ""}, "Add Instance", nullptr, tools());
    form.show();
    QTest::keyClicks(&form.user(), "scott/\"ti/g@r\"@prod");
    QTest::keyClick(&form.user(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const host::RememberedInstance kept = form.instance();
    EXPECT_EQ(kept.user, "scott");
    EXPECT_EQ(kept.password, "ti/g@r");
    EXPECT_EQ(kept.connect, "prod");

    InstanceForm broken({"Demo", "", "", ""}, "Add Instance", nullptr, tools());
    broken.show();
    QTest::keyClicks(&broken.user(), "scott/\"tiger");
    QTest::keyClick(&broken.user(), Qt::Key_Return);
    EXPECT_TRUE(broken.isVisible());
    EXPECT_EQ(broken.problem().text(),
              "The user ID cannot be read: the quotation mark before the password is not closed.");
    EXPECT_EQ(broken.user().text(), "scott/\"tiger") << "nothing typed is lost";
}

}  // namespace
}  // namespace nuvra::ui::qt::test
