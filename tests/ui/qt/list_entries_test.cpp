// A model list shown in a Qt list: the entries in the control's order, each
// with its whole text as tooltip, the selection on its entry, whether the
// entries came before the list was shown or after, at the end or in between,
// in an event or outside one; an entry a view holds on to stays that entry
// when others come.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <string>
#include <vector>

#include "runtime/window.hpp"
#include "ui/qt/control_binding.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt::test {
namespace {

struct ListWindow : runtime::Window {
    ListWindow() { register_control(list); }
    runtime::Control list{"ddlb_list", runtime::ControlKind::DropDownListBox};
};

struct Case {
    const char* what;
    bool sorted;
    std::vector<std::string> before;  // added before the list is shown
    std::vector<std::string> after;   // added while it is shown
    bool in_event;                    // those added within one event
    int select;                       // selected after the first entries; 0 for none
    std::vector<std::string> shown;
    int current;  // the row shown, -1 for none
};

TEST(ListEntriesTest, TheListShowsTheControlsEntriesAndSelection) {
    const Case cases[] = {
        {"filled before", false, {"Demo", "Test"}, {}, false, 2, {"Demo", "Test"}, 1},
        {"filled after",
         false,
         {},
         {"Demo", "Test", "Prod"},
         false,
         0,
         {"Demo", "Test", "Prod"},
         -1},
        {"filled after, in an event",
         false,
         {},
         {"Demo", "Test", "Prod"},
         true,
         0,
         {"Demo", "Test", "Prod"},
         -1},
        {"one before, more after", false, {"Demo"}, {"Test"}, false, 1, {"Demo", "Test"}, 0},
        {"one before, more after, in an event",
         false,
         {"Demo"},
         {"Test", "Prod"},
         true,
         1,
         {"Demo", "Test", "Prod"},
         0},
        {"sorted: in between",
         true,
         {"beta", "delta"},
         {"Alpha", "gamma"},
         false,
         2,
         {"Alpha", "beta", "delta", "gamma"},
         2},
        {"sorted: in between, in an event",
         true,
         {"beta", "delta"},
         {"gamma", "Alpha", "epsilon", "charlie"},
         true,
         2,
         {"Alpha", "beta", "charlie", "delta", "epsilon", "gamma"},
         3},
        {"empty", false, {}, {}, false, 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListWindow window;
        window.list.sorted = c.sorted;
        for (const auto& entry : c.before) window.list.AddItem(entry);
        if (c.select) window.list.SelectItem(c.select);
        QComboBox shown;
        QtServices services;
        (new ControlBinding(window, window.list, shown, services))->show_all();
        std::vector<QPersistentModelIndex> held;
        for (int row = 0; row < shown.count(); ++row)
            held.emplace_back(shown.model()->index(row, 0));
        const auto add_after = [&] {
            for (const auto& entry : c.after) window.list.AddItem(entry);
        };
        if (c.in_event)
            services.run_event(add_after);
        else
            add_after();

        std::vector<std::string> texts, tips;
        for (int row = 0; row < shown.count(); ++row) {
            texts.push_back(shown.itemText(row).toStdString());
            tips.push_back(shown.itemData(row, Qt::ToolTipRole).toString().toStdString());
        }
        EXPECT_EQ(texts, c.shown);
        EXPECT_EQ(tips, c.shown);
        EXPECT_EQ(shown.currentIndex(), c.current);
        EXPECT_EQ(shown.currentIndex(), window.list.selected_index() - 1);
        for (std::size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(held[i].data().toString().toStdString(), c.before[i]);
    }
}

// A message box an event opens after filling the list stands over the list
// filled, not over the entries it had before the event.
TEST(ListEntriesTest, ABoxOpenedByTheEventSeesTheEntriesAddedBeforeIt) {
    ListWindow window;
    QComboBox shown;
    QtServices services;
    (new ControlBinding(window, window.list, shown, services))->show_all();
    int count_under_box = -1;
    QTimer::singleShot(0, [&] {
        count_under_box = shown.count();
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    services.run_event([&] {
        for (const char* entry : {"Demo", "Test", "Prod"}) window.list.AddItem(entry);
        services.MessageBox("Nuvra", "a question", runtime::Icon::Question, runtime::Buttons::OK,
                            1);
    });
    EXPECT_EQ(count_under_box, 3);
    EXPECT_EQ(shown.count(), 3);
}

}  // namespace
}  // namespace nuvra::ui::qt::test
