// The screenshot of the Connect window, and the main window's menus.
#include <QAction>
#include <QImage>
#include <QSet>

#include "qt_fixture.hpp"
#include "ui/qt/layout_units.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/run_workbench.hpp"

namespace nuvra::ui::qt::test {
namespace {

class ScreenshotTest : public QtFixture {};

TEST_F(ScreenshotTest, WritesTheWindowAsOpenedAtItsSize) {
    const std::filesystem::path png = dir / "logon.png";
    int argc = 1;
    char name[] = "nuvra-workbench";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(write_logon_screenshot(argc, argv, dir, png, test_options()), 0);

    QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size() / image.devicePixelRatio(),
              logon_layout_scale().to_pixels({0, 0, 1459, 1401}).size());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10) << "the picture is blank";
    EXPECT_TRUE(colours.contains(qRgb(160, 160, 164)));  // the window's background
}

TEST_F(ScreenshotTest, UnwritablePathFailsWithoutAFile) {
    const std::filesystem::path png = dir / "no-such-folder" / "logon.png";
    int argc = 1;
    char name[] = "nuvra-workbench";
    char* argv[] = {name, nullptr};
    EXPECT_NE(write_logon_screenshot(argc, argv, dir, png, test_options()), 0);
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST_F(ScreenshotTest, MenusFollowTheHostState) {
    MainWindow main(g, host, services, ui);
    EXPECT_FALSE(main.disconnect_action()->isEnabled());
    EXPECT_FALSE(main.batch_install_action()->isVisible());
    for (const char* status : {"connected", "showbatch"}) host.set_menu_status(status);
    EXPECT_TRUE(main.disconnect_action()->isEnabled());
    EXPECT_TRUE(main.batch_install_action()->isVisible());
    EXPECT_TRUE(main.batch_reports_action()->isVisible());
    host.set_menu_status("hidebatch");
    EXPECT_FALSE(main.batch_install_action()->isVisible());
    host.set_menu_status("disconnected");
    EXPECT_FALSE(main.disconnect_action()->isEnabled());
}

}  // namespace
}  // namespace nuvra::ui::qt::test
