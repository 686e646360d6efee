// The Connect dialog's widgets as a person meets them: the instance list,
// fields that keep all that is typed, labels in their face, a list filled once.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qt_fixture.hpp"

namespace nuvra::ui::qt::test {
namespace {

class LogonWidgetsTest : public QtFixture {
  protected:
    // Three remembered instances; the second has a remembered user.
    void remember_three() {
        g.remembered = {{"Demo", "demo", "SCOTT", ""},
                        {"Test", "test", "TESTER", ""},
                        {"Prod", "prod", "", ""}};
        g.g_instance_index = 1;
    }
    // Picks an entry as a person does: the list dropped down, the entry
    // chosen with the keyboard.
    void choose(QComboBox& list, int row) {
        list.setFocus();
        list.showPopup();
        ASSERT_TRUE(wait_until([&] { return list.view()->isVisible(); }));
        list.view()->setCurrentIndex(list.model()->index(row, 0));
        QTest::keyClick(list.view(), Qt::Key_Return);
        ASSERT_TRUE(wait_until([&] { return !list.view()->isVisible(); }));
    }
};

// Choosing the entry already shown is no selection change; another entry is.
TEST_F(LogonWidgetsTest, OnlyAnotherEntryRunsTheSelectionEvent) {
    remember_three();
    open_dialog();
    auto* list = widget<QComboBox>("ddlb_instance");
    auto* user = widget<QLineEdit>("sle_usrid");
    ASSERT_EQ(list->currentIndex(), 0);
    ASSERT_EQ(user->text(), "SCOTT");
    user->selectAll();
    QTest::keyClicks(user, "SYSTEM");

    choose(*list, 0);  // the shown entry again
    EXPECT_EQ(user->text(), "SYSTEM");
    EXPECT_EQ(window->sle_usrid.text(), "SYSTEM");

    choose(*list, 1);  // another entry: its remembered user is filled in
    EXPECT_EQ(window->ddlb_instance.selected_index(), 2);
    EXPECT_EQ(user->text(), "TESTER");
    EXPECT_EQ(widget<QLineEdit>("sle_server")->text(), "test");
    EXPECT_EQ(g.g_instance_index, 2);
}

// Every field takes the whole text typed key by key, however much wider than
// the field: the text scrolls. A user name of 41 characters, a passphrase of
// Oracle's longest (1024), a long connect string.
TEST_F(LogonWidgetsTest, FieldsKeepEveryKeyTypedAndScroll) {
    open_dialog();
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"sle_usrid", "APP_REPORTING_READONLY_SERVICE_ACCOUNT_01"},
        {"sle_passwd", QString(1024, 'W')},
        {"sle_server", QString(80, 'W')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edit = widget<QLineEdit>(c.name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.text);
        // Wider than the field: what was typed had to scroll into view.
        EXPECT_GT(edit->fontMetrics().horizontalAdvance(edit->displayText()),
                  edit->contentsRect().width());
        EXPECT_EQ(edit->text().toStdString(), c.text.toStdString());
        EXPECT_EQ(window->find(c.name)->text(), c.text.toStdString());

        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "Zz");
        EXPECT_EQ(window->find(c.name)->text(), (c.text.chopped(1) + "Zz").toStdString());
    }
}

// Every label, the check box and the buttons in bold Arial (here its metric
// twin) at the layout's size, and every text whole in its control.
TEST_F(LogonWidgetsTest, EveryTextIsInItsBoldFaceAndFits) {
    LogonDialog& d = open_dialog();
    for (const char* name :
         {"st_1", "st_2", "st_3", "st_4", "cbx_1", "cb_ok", "cb_define", "cb_1", "cb_cancel"}) {
        SCOPED_TRACE(name);
        QWidget* w = d.widget(name);
        ASSERT_NE(w, nullptr);
        const QFontInfo face(w->font());
        EXPECT_TRUE(face.bold());
        EXPECT_EQ(face.family(), "Liberation Sans");
        EXPECT_EQ(face.pointSize(), 10);
        QString text;
        int room = w->contentsRect().width();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text().remove('&');  // an access key's mark is not drawn
        } else {
            auto* button = qobject_cast<QAbstractButton*>(w);
            text = button->text().remove('&');
            room -= qobject_cast<QCheckBox*>(w) ? 20 : 8;  // the box; the button's margins
        }
        EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), room) << text.toStdString();
    }
    // The window keeps the proportions it was laid out with.
    EXPECT_EQ(d.size(), d.scale().to_pixels(window->geometry).size());
    EXPECT_LE(d.scale().units_per_pixel(), 4.0);
}

// Filling the list from N remembered instances, all in the window's open
// event, inserts the N entries once each, in one go.
TEST_F(LogonWidgetsTest, TheListIsBuiltOnce) {
    constexpr int n = 1000;
    g.remembered = {};
    for (int i = 1; i <= n; ++i) g.remembered.add({"instance " + std::to_string(i), "", "", ""});
    window = std::make_unique<logon::w_logon>(session::Environment{g, host, services},
                                              connect::run_connect_sequence);
    dialog = std::make_unique<LogonDialog>(*window, services);
    auto* list = widget<QComboBox>("ddlb_instance");
    int inserted = 0, insert_calls = 0, removed = 0, resets = 0;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         ++insert_calls;
                         inserted += last - first + 1;
                     });
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    dialog->open_model();

    EXPECT_EQ(insert_calls, 1);
    EXPECT_EQ(inserted, n);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(resets, 0);
    ASSERT_EQ(list->count(), n);
    EXPECT_EQ(list->itemText(n - 1), QString("instance %1").arg(n));
    EXPECT_EQ(list->currentIndex(), window->ddlb_instance.selected_index() - 1);
}

}  // namespace
}  // namespace nuvra::ui::qt::test
