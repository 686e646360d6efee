// The windows as a screen reader reads them, through Qt's accessibility
// interface (what the accessibility bus carries): every field named by its
// label and labelled by it, the instance list named "Instance", every window
// named; access keys that reach the fields; F1 in each window opens its help.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>

#include "logon/w_change_password.hpp"
#include "qt_fixture.hpp"
#include "ui/qt/access_keys.hpp"
#include "ui/qt/application_identity.hpp"
#include "ui/qt/connection_list_window.hpp"
#include "ui/qt/instance_form.hpp"
#include "ui/qt/instances_dialog.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/response_dialog.hpp"

namespace nuvra::ui::qt::test {
namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names of the interfaces that label this one: Qt says each "is the
// Label" of the field, which the accessibility bus carries as "labelled by".
QStringList labelled_by(QAccessibleInterface* field) {
    QStringList names;
    for (const auto& [other, relation] : field->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

struct Field {
    const char* name;
    QString label;  // the label's text as the description fixes it
    QAccessible::Role role;
};

class AccessibilityTest : public QtFixture {
  protected:
    AccessibilityTest() {
        prepare_application();
        services.set_help_handler([this](long owner, const std::string& file, int command,
                                         long data) { host.show_help(owner, file, command, data); },
                                  [this] { return host.help_file(); });
    }

    // Each field's name, role and label; the label's access key moves to it.
    void check_fields(QWidget& window, const std::vector<Field>& fields) {
        for (const Field& f : fields) {
            SCOPED_TRACE(f.name);
            auto* widget = window.findChild<QWidget*>(f.name);
            ASSERT_NE(widget, nullptr);
            QAccessibleInterface* field = accessible(widget);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(QAccessible::Name), f.label);
            EXPECT_EQ(field->role(), f.role);
            EXPECT_EQ(labelled_by(field), QStringList{f.label});

            // The label shows the fixed text; only a letter of it is underlined.
            QLabel* label = nullptr;
            for (auto* l : window.findChildren<QLabel*>())
                if (l->buddy() == widget) label = l;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(QString(label->text()).remove('&'), f.label);
            EXPECT_EQ(accessible(label)->role(), QAccessible::StaticText);
            const QChar key = access_key_of(label->text());
            ASSERT_FALSE(key.isNull()) << label->text().toStdString();
            QWidget* elsewhere = window.focusWidget() == widget ? nullptr : window.focusWidget();
            if (!elsewhere) window.findChild<QPushButton*>()->setFocus();
            QTest::keyClick(&window, key.toLatin1(), Qt::AltModifier);
            EXPECT_TRUE(wait_until([&] { return widget->hasFocus(); }, 1000))
                << "Alt+" << key.toLatin1() << " leaves the focus on "
                << (QApplication::focusWidget()
                        ? QApplication::focusWidget()->objectName().toStdString()
                        : "nothing");
        }
        // No two controls of the window share an access key.
        QList<QChar> keys;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            QChar key;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) key = access_key_of(b->text());
            if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) key = access_key_of(l->text());
            if (key.isNull()) continue;
            EXPECT_FALSE(keys.contains(key)) << "Alt+" << key.toLatin1() << " twice";
            keys << key;
        }
    }

    // The window the help shows, once it shows.
    std::string help_title() {
        if (!wait_until([this] { return ui.help_window() && ui.help_window()->isVisible(); }, 2000))
            return "(no help)";
        return ui.help_window()->windowTitle().toStdString();
    }
};

TEST_F(AccessibilityTest, TheConnectWindowReadsEveryFieldByItsLabel) {
    LogonDialog& d = open_dialog();
    QAccessibleInterface* window = accessible(&d);
    EXPECT_EQ(window->text(QAccessible::Name), "Connect");
    EXPECT_EQ(window->role(), QAccessible::Dialog);

    check_fields(d, {{"ddlb_instance", "Instance", QAccessible::ComboBox},
                     {"sle_server", "Connect String", QAccessible::EditableText},
                     {"sle_usrid", "User ID", QAccessible::EditableText},
                     {"sle_passwd", "Password", QAccessible::EditableText}});

    // The list is named by its label, not by the entry it shows, which is its value.
    QAccessibleInterface* list = accessible(d.widget("ddlb_instance"));
    EXPECT_EQ(list->text(QAccessible::Value), "Demo");
    EXPECT_EQ(list->text(QAccessible::Name), "Instance");
    EXPECT_TRUE(accessible(d.widget("sle_passwd"))->state().passwordEdit);
    EXPECT_EQ(accessible(d.widget("cb_ok"))->text(QAccessible::Name), "Connect");
    EXPECT_EQ(accessible(d.widget("cbx_1"))->text(QAccessible::Name), "Save User ID and Password");
    EXPECT_EQ(accessible(d.widget("cbx_1"))->role(), QAccessible::CheckBox);
}

TEST_F(AccessibilityTest, TheChangePasswordWindowReadsBothFieldsByTheirLabels) {
    logon::w_change_password w(session::Environment{g, host, services}, "SCOTT");
    w.open();
    ResponseDialog d(w, services);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(accessible(&d)->text(QAccessible::Name), "Change Password");
    check_fields(d, {{"sle_new_passwd", "New password:", QAccessible::EditableText},
                     {"sle_confirm_passwd", "Confirm password:", QAccessible::EditableText}});

    // F1: the topic of this window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(help_title(), "Changing an expired password");
    w.cb_cancel_clicked();
}

// F1 opens the help of the window that has the focus; the Connect window's
// F1 is its Help button.
TEST_F(AccessibilityTest, F1OpensTheHelpOfTheWindowInUse) {
    LogonDialog& d = open_dialog();
    QTest::keyClick(d.widget("sle_usrid"), Qt::Key_F1);
    EXPECT_EQ(help_title(), "Connecting to a database");
}

TEST_F(AccessibilityTest, EveryWindowOfTheWorkbenchHasANameAndItsHelp) {
    MainWindow main(g, host, services, ui);
    ui.attach(host, &main, g.g_product_name);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(accessible(&main)->text(QAccessible::Name), "Nuvra");

    // The instance set-up, its Add form inside it, and F1 in each.
    std::vector<std::string> named, helped;
    Person person({
        {"the set-up",
         [] { return dynamic_cast<InstancesDialog*>(QApplication::activeModalWidget()); },
         [&] {
             QWidget* setup = QApplication::activeModalWidget();
             named.push_back(accessible(setup)->text(QAccessible::Name).toStdString());
             named.push_back(accessible(setup->findChild<QTableWidget*>())
                                 ->text(QAccessible::Name)
                                 .toStdString());
             QTest::keyClick(setup->findChild<QTableWidget*>(), Qt::Key_F1);
             helped.push_back(help_title());
             Person::later(setup, [setup] { static_cast<InstancesDialog*>(setup)->add(); });
         }},
        {"the Add form",
         [] { return dynamic_cast<InstanceForm*>(QApplication::activeModalWidget()); },
         [&] {
             auto* form = static_cast<InstanceForm*>(QApplication::activeModalWidget());
             named.push_back(accessible(form)->text(QAccessible::Name).toStdString());
             named.push_back(accessible(&form->name())->text(QAccessible::Name).toStdString());
             if (ui.help_window()) ui.help_window()->hide();
             QTest::keyClick(&form->connect_string(), Qt::Key_F1);
             helped.push_back(help_title());
             form->reject();
         }},
        {"the set-up again",
         [] { return dynamic_cast<InstancesDialog*>(QApplication::activeModalWidget()); },
         [] { QApplication::activeModalWidget()->close(); }},
    });
    main.instances_action()->trigger();
    ASSERT_TRUE(wait_until([&] { return person.done(); })) << person.waiting_at();
    EXPECT_EQ(named, (std::vector<std::string>{"Instances", "Remembered instances", "Add Instance",
                                               "Instance"}));
    EXPECT_EQ(helped, (std::vector<std::string>{"Remembered instances", "Remembered instances"}));

    // The list of connections, and the help window itself.
    ui.show_connection_list({});
    ASSERT_NE(ui.connection_list(), nullptr);
    EXPECT_EQ(accessible(ui.connection_list())->text(QAccessible::Name), "Connections");
    if (ui.help_window()) ui.help_window()->hide();
    QTest::keyClick(&ui.connection_list()->table(), Qt::Key_F1);
    EXPECT_EQ(help_title(), "Open connections");
    EXPECT_EQ(accessible(ui.help_window())->text(QAccessible::Name), "Open connections");
    EXPECT_EQ(accessible(&ui.help_window()->view())->text(QAccessible::Name), "Help text");
}

}  // namespace
}  // namespace nuvra::ui::qt::test
