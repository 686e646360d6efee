// The windows as the desktop knows them: the desktop entry they belong to
// (docks and task switchers match the two) and their icon.
#include <QIcon>

#include "qt_fixture.hpp"
#include "ui/qt/application_identity.hpp"
#include "ui/qt/main_window.hpp"

namespace nuvra::ui::qt::test {
namespace {

using DesktopIdentityTest = QtFixture;

TEST_F(DesktopIdentityTest, WindowsBelongToTheDesktopEntryAndShowItsIcon) {
    prepare_application();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.nuvra.Workbench");
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Drawn at the sizes docks ask for, not scaled up from a small one.
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).size(), QSize(48, 48));
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));

    MainWindow main(g, host, services, ui);
    LogonDialog& d = open_dialog();
    for (QWidget* window : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&d)})
        EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey());
}

}  // namespace
}  // namespace nuvra::ui::qt::test
