// Long instance names and connect strings: the closed list tells the whole
// name in its tooltip, and the set-up keeps User ID and Password in view.
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>

#include "qt_fixture.hpp"
#include "ui/qt/instances_dialog.hpp"

namespace nuvra::ui::qt::test {
namespace {

const std::string kLongName = "Production reporting replica (Frankfurt, second data centre)";

// The tooltip the list shows where a person rests the pointer: empty for none.
QString tooltip_of(QComboBox& list) {
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), list.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&list, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

class LongNamesTest : public QtFixture {};

TEST_F(LongNamesTest, TheClosedListTellsALongNameWholeInItsTooltip) {
    g.remembered = {{"Demo", "demo", "", ""}, {kLongName, "prod", "", ""}};
    g.g_instance_index = 1;
    open_dialog();
    auto* list = widget<QComboBox>("ddlb_instance");
    ASSERT_EQ(list->currentText(), "Demo");
    EXPECT_EQ(tooltip_of(*list), "") << "a name that fits needs no tooltip";

    list->setCurrentIndex(1);
    ASSERT_GT(list->fontMetrics().horizontalAdvance(list->currentText()), list->width());
    EXPECT_EQ(tooltip_of(*list), QString::fromStdString(kLongName));
    // The entries of the list dropped down tell theirs too.
    EXPECT_EQ(list->itemData(1, Qt::ToolTipRole).toString(), QString::fromStdString(kLongName));
}

// However long the names and connect strings, User ID and Password stay in
// view whole: no horizontal scrolling; the long texts end in "..." and their
// tooltips hold them whole.
TEST_F(LongNamesTest, TheSetUpKeepsUserIdAndPasswordInView) {
    const std::string connect =
        "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db1.example.com)(PORT=1521))"
        "(CONNECT_DATA=(SERVICE_NAME=reporting.example.com)))";
    InstancesDialog setup({{"Demo", "demo", "SCOTT", "tiger"},
                           {kLongName, connect, "APP_REPORTING_READONLY", "secret"}},
                          [](const auto&) { return true; });
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    QTableWidget& table = setup.table();
    QApplication::processEvents();

    EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0);
    const int room = table.viewport()->width();
    for (int column : {2, 3}) {
        SCOPED_TRACE(column);
        const int right = table.columnViewportPosition(column) + table.columnWidth(column);
        EXPECT_LE(right, room);
        for (int row = 0; row < table.rowCount(); ++row)
            EXPECT_LE(table.fontMetrics().horizontalAdvance(table.item(row, column)->text()),
                      table.columnWidth(column));
    }
    EXPECT_EQ(table.item(1, 0)->toolTip(), QString::fromStdString(kLongName));
    EXPECT_EQ(table.item(1, 1)->toolTip(), QString::fromStdString(connect));
    EXPECT_EQ(table.textElideMode(), Qt::ElideRight);

    // Short entries are shown whole, as before.
    InstancesDialog small({{"Demo", "demo", "SCOTT", "tiger"}}, [](const auto&) { return true; });
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    for (int column = 0; column < 2; ++column)
        EXPECT_GE(small.table().columnWidth(column), small.table().fontMetrics().horizontalAdvance(
                                                         small.table().item(0, column)->text()));
}

}  // namespace
}  // namespace nuvra::ui::qt::test
