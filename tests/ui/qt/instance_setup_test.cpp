// The instance set-up as a person uses it: the Add/Edit form checks what it
// is given, the list keeps every edit until it is saved, and the Connect
// window comes back after Setup... with the list as edited.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "host/remembered_instances.hpp"
#include "qt_fixture.hpp"
#include "ui/qt/instance_form.hpp"
#include "ui/qt/instances_dialog.hpp"
#include "ui/qt/main_window.hpp"

namespace nuvra::ui::qt::test {
namespace {

using InstanceSetupTest = QtFixture;

QPushButton* ok_button(QWidget& window) {
    return window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

template <class W>
W* active_modal() {
    return dynamic_cast<W*>(QApplication::activeModalWidget());
}

TEST_F(InstanceSetupTest, TheFormSaysWhatIsMissingAndStaysOpen) {
    InstanceForm form({}, "Add Instance");
    form.show();
    QTest::keyClicks(&form.connect_string(), "dbhost:1521/ORCL");
    ok_button(form)->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
    EXPECT_FALSE(form.problem().isHidden());
    EXPECT_EQ(form.problem().text(), "Every instance needs a name.");
    EXPECT_EQ(form.connect_string().text(), "dbhost:1521/ORCL") << "nothing typed is lost";

    QTest::keyClicks(&form.name(), "Orcl");
    ok_button(form)->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.instance().name, "Orcl");
    EXPECT_EQ(form.instance().connect, "dbhost:1521/ORCL");
}

TEST_F(InstanceSetupTest, TheConnectStringShowsAnEzconnectStringWhole) {
    InstanceForm form({}, "Add Instance");
    form.show();
    QLineEdit& field = form.connect_string();
    QTest::keyClicks(&field, InstanceForm::kLongConnectString);
    EXPECT_LT(field.fontMetrics().horizontalAdvance(field.text()), field.contentsRect().width());
}

TEST_F(InstanceSetupTest, ARefusedSaveKeepsTheListOpenWithEveryEdit) {
    const std::string long_connect = "dbhost.example.com:1521/service_name.example.com";
    std::vector<std::vector<host::RememberedInstance>> offered;
    bool accept_save = false;
    InstancesDialog setup({{"Demo", "demo", "", ""}, {"Far", long_connect, "ops", "pw"}},
                          [&](const std::vector<host::RememberedInstance>& list) {
                              offered.push_back(list);
                              return accept_save;
                          });
    setup.show();
    QTableWidget& table = setup.table();
    EXPECT_FALSE(table.wordWrap());
    EXPECT_GE(table.columnWidth(1),
              table.fontMetrics().horizontalAdvance(QString::fromStdString(long_connect)));
    EXPECT_EQ(table.item(1, 3)->text(), "(saved)");

    table.selectRow(1);
    setup.remove();
    ok_button(setup)->click();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(setup.isVisible()) << "refused: the set-up stays open";
    ASSERT_EQ(setup.list().size(), 1u);

    accept_save = true;
    ok_button(setup)->click();
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_FALSE(setup.isVisible());
    EXPECT_EQ(setup.result(), QDialog::Accepted);
}

// Setup... closes the Connect window, the set-up opens, a person adds an
// instance, and the Connect window opens again with it in the list.
TEST_F(InstanceSetupTest, SetupComesBackToConnectWithTheEditedList) {
    MainWindow main(g, host, services, ui);
    ui.attach(host, &main, g.g_product_name);
    main.show();
    QStringList listed;
    Person person({
        {"the Connect window",
         [&] { return main.logon_dialog() && main.logon_dialog()->isVisible(); },
         [&] {
             auto* setup = qobject_cast<QPushButton*>(main.logon_dialog()->widget("cb_define"));
             Person::later(setup, [setup] { setup->click(); });
         }},
        {"the set-up", [] { return active_modal<InstancesDialog>() != nullptr; },
         [] {
             auto* setup = active_modal<InstancesDialog>();
             Person::later(setup, [setup] { setup->add(); });
         }},
        {"the Add form with a name missing", [] { return active_modal<InstanceForm>() != nullptr; },
         [] {
             auto* form = active_modal<InstanceForm>();
             QTest::keyClicks(&form->connect_string(), "dbhost:1521/ORCL");
             ok_button(*form)->click();  // refused: no name
             QTest::keyClicks(&form->name(), "Orcl");
             ok_button(*form)->click();
         }},
        {"the set-up with the new instance",
         [] {
             auto* setup = active_modal<InstancesDialog>();
             return setup && setup->list().size() == 2;
         },
         [] { ok_button(*active_modal<InstancesDialog>())->click(); }},
        {"the Connect window again",
         [&] { return main.logon_dialog() && main.logon_dialog()->isVisible(); },
         [&] {
             auto* list = qobject_cast<QComboBox*>(main.logon_dialog()->widget("ddlb_instance"));
             for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
             QTest::keyClick(main.logon_dialog(), Qt::Key_Escape);
         }},
    });
    QTimer::singleShot(0, &main, [&main] { main.connect_dialog(); });
    ASSERT_TRUE(wait_until([&] { return person.done() && !main.logon_dialog(); }, 15000))
        << "waiting for " << person.waiting_at();
    EXPECT_EQ(listed, QStringList({"Demo", "Orcl"}));
    const auto saved = host::read_remembered_instances(g);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].connect, "dbhost:1521/ORCL");
}

}  // namespace
}  // namespace nuvra::ui::qt::test
