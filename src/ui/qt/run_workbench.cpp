#include "ui/qt/run_workbench.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <iostream>
#include <memory>

#include "connect/connect_sequence.hpp"
#include "host/workbench_host.hpp"
#include "logon/w_logon.hpp"
#include "ui/qt/application_identity.hpp"
#include "ui/qt/layout_units.hpp"
#include "ui/qt/logon_dialog.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/qt_host_ui.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt {

namespace {

// The application object, unless the caller (a test) already made one.
std::unique_ptr<QApplication> application(int& argc, char** argv) {
    if (QApplication::instance()) return nullptr;
    return std::make_unique<QApplication>(argc, argv);
}

// Globals, services, the host and its front end, started in a directory.
struct Workbench {
    explicit Workbench(const runtime::WorkbenchDirs& dirs)
        : host(g, services, ui, {.help_directory = dirs.data}) {}
    ~Workbench() { host.disconnect_all(); }

    session::Globals g;
    QtServices services;
    QtHostUi ui{services};
    host::WorkbenchHost host;
    host::StartupReport report;

    // False, with the reason, when the directories cannot be used.
    bool start(const runtime::WorkbenchDirs& dirs, const host::StartupOptions& options,
               std::string& problem) {
        auto started = host::startup(g, dirs, options);
        if (!started) {
            problem = started.error();
            return false;
        }
        report = *started;
        services.set_help_handler([this](long owner, const std::string& file, int command,
                                         long data) { host.show_help(owner, file, command, data); },
                                  [this] { return host.help_file(); });
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->availableGeometry().size();
            const LayoutScale scale = logon_layout_scale();
            host.set_screen_units(scale.to_layout(size.width()), scale.to_layout(size.height()));
        }
        return true;
    }
};

}  // namespace

int run_workbench(int& argc, char** argv, const runtime::WorkbenchDirs& dirs,
                  const host::StartupOptions& options) {
    const auto app = application(argc, argv);
    prepare_application();
    Workbench bench(dirs);
    std::string problem;
    if (!bench.start(dirs, options, problem)) {
        std::cerr << "nuvra-workbench: " << problem << '\n';
        QMessageBox::critical(nullptr, "Nuvra", QString::fromStdString(problem));
        return 1;
    }
    int code = 0;
    {
        MainWindow main(bench.g, bench.host, bench.services, bench.ui);
        bench.ui.attach(bench.host, &main, bench.g.g_product_name);
        main.show();
        QString status;
        const auto text = [](const std::string& s) { return QString::fromStdString(s); };
        if (!bench.report.servers_problem.empty())
            status = QCoreApplication::translate("Workbench", "No local server: %1.")
                         .arg(text(bench.report.servers_problem));
        if (!bench.report.demo_problem.empty())
            status =
                QCoreApplication::translate("Workbench", "The demo server could not be made: %1")
                    .arg(text(bench.report.demo_problem));
        for (const auto& notice : bench.report.notices)
            status += (status.isEmpty() ? "" : " ") + text(notice);
        if (!status.isEmpty()) main.statusBar()->showMessage(status);
        // As workbenches do, the Connect dialog opens at once.
        QTimer::singleShot(0, &main, [&main] { main.connect_dialog(); });
        code = QApplication::exec();
        bench.host.disconnect_all();
    }
    return code;
}

void prefer_offscreen_without_display() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int write_logon_screenshot(int& argc, char** argv, const runtime::WorkbenchDirs& dirs,
                           const std::filesystem::path& png, const host::StartupOptions& options) {
    prefer_offscreen_without_display();
    const auto app = application(argc, argv);
    prepare_application();
    Workbench bench(dirs);
    std::string problem;
    if (!bench.start(dirs, options, problem)) {
        std::cerr << "nuvra-workbench: " << problem << '\n';
        return 1;
    }
    logon::w_logon w(session::Environment{bench.g, bench.host, bench.services},
                     connect::run_connect_sequence);
    LogonDialog dialog(w, bench.services);
    bench.ui.attach(bench.host, &dialog, bench.g.g_product_name);
    dialog.open_model();
    dialog.show();
    QApplication::processEvents();
    const QPixmap shot = dialog.grab();
    dialog.hide();

    // Written beside and renamed into place: never half a file.
    QSaveFile file(QString::fromStdString(png.string()));
    if (shot.isNull() || !file.open(QIODevice::WriteOnly) || !shot.save(&file, "PNG") ||
        !file.commit()) {
        std::cerr << "nuvra-workbench: the screenshot cannot be written to " << png.string()
                  << (file.errorString().isEmpty() ? "" : ": " + file.errorString().toStdString())
                  << '\n';
        return 1;
    }
    return 0;
}

}  // namespace nuvra::ui::qt
