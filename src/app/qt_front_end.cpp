// The Qt front end as a module of its own: nuvra-workbench loads it only
// when it opens windows.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/qt_launch.hpp"
#include "ui/qt/run_workbench.hpp"

namespace {

// What Qt says while it looks for its display: kept back, and shown only
// when the application starts, or summed up in one message when it cannot.
std::vector<std::pair<QtMsgType, QString>> starting_messages;
QtMessageHandler qt_handler = nullptr;

void while_starting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        starting_messages.emplace_back(type, text);
        return;
    }
    const QString reason = starting_messages.empty() ? text : starting_messages.front().second;
    std::fprintf(stderr,
                 "nuvra-workbench: the windows cannot open: %s\n"
                 "Run it on a desktop session, name another display (-display, DISPLAY), "
                 "or use --headless or -platform offscreen.\n",
                 reason.toLocal8Bit().constData());
    (void)context;
    std::fflush(stderr);
    std::_Exit(2);
}

}  // namespace

extern "C" int nuvra_qt_main(int& argc, char** argv, const nuvra::app::QtLaunch& launch) {
    if (!launch.screenshot.empty()) nuvra::ui::qt::prefer_offscreen_without_display();
    qt_handler = qInstallMessageHandler(while_starting);
    QApplication app(argc, argv);
    qInstallMessageHandler(qt_handler);
    for (const auto& [type, text] : starting_messages) {
        if (qt_handler)
            qt_handler(type, {}, text);
        else
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    starting_messages.clear();

    if (!launch.screenshot.empty())
        return nuvra::ui::qt::write_logon_screenshot(argc, argv, launch.dirs, launch.screenshot,
                                                     launch.startup);
    return nuvra::ui::qt::run_workbench(argc, argv, launch.dirs, launch.startup);
}
