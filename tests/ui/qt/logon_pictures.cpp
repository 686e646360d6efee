#include "logon_pictures.hpp"

#include <QImage>
#include <QPainter>
#include <iostream>

#include "host/startup.hpp"
#include "host/workbench_host.hpp"
#include "logon/w_logon.hpp"
#include "palettes.hpp"
#include "temp_dir.hpp"
#include "ui/qt/logon_dialog.hpp"
#include "ui/qt/qt_host_ui.hpp"
#include "ui/qt/qt_services.hpp"

namespace nuvra::ui::qt::test {

namespace {

QImage logon_window(session::Globals& g, host::WorkbenchHost& host, QtServices& services) {
    logon::w_logon w(session::Environment{g, host, services}, nullptr);
    LogonDialog dialog(w, services);
    dialog.open_model();
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

}  // namespace

int write_logon_pictures(const QString& file) {
    nuvra::test::TempDir dir("pictures");
    session::Globals g;
    QtServices services;
    QtHostUi ui{services};
    host::WorkbenchHost host{g, services, ui};
    host::StartupOptions options;
    options.hash_strength = db::HashStrength::minimum;
    if (auto started = host::startup(g, dir.path(), options); !started) {
        std::cerr << started.error() << '\n';
        return 1;
    }
    QImage light, dark;
    {
        PaletteInUse in_use(light_palette());
        light = logon_window(g, host, services);
    }
    {
        PaletteInUse in_use(dark_palette());
        dark = logon_window(g, host, services);
    }
    constexpr int gap = 16;
    QImage both(light.width() + gap + dark.width(), std::max(light.height(), dark.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width() + gap, 0, dark);
    painter.end();
    return both.save(file, "PNG") ? 0 : 1;
}

}  // namespace nuvra::ui::qt::test
