#pragma once
// A workbench started in a fresh temporary directory (with its demo server:
// SCOTT/tiger holds NUVRA_USER) and shown through the real Qt front end; and
// a person answering message boxes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connect/connect_sequence.hpp"
#include "host/startup.hpp"
#include "host/workbench_host.hpp"
#include "logon/w_logon.hpp"
#include "temp_dir.hpp"
#include "ui/qt/logon_dialog.hpp"
#include "ui/qt/qt_host_ui.hpp"
#include "ui/qt/qt_services.hpp"

// Qt's texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace nuvra::ui::qt::test {

// Processes Qt events until the condition holds (true) or the time is up
// (false); used as ASSERT_TRUE(wait_until(...)) so that a timeout fails the test.
inline bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

inline host::StartupOptions test_options() {
    host::StartupOptions options;
    options.hash_strength = db::HashStrength::minimum;
    return options;
}

// A person working through windows that open modally inside each other: each
// step waits until its window is there, then acts. An act that opens a modal
// window must do it from an event of its own (later()), so the steps go on.
class Person {
  public:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit Person(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { next(); });
        timer_.start(5);
    }
    bool done() const { return steps_.empty(); }
    // The step the person waits at, for a failure message.
    std::string waiting_at() const { return done() ? "nothing" : steps_.front().what; }

    // Runs work from an event of its own.
    static void later(QObject* context, std::function<void()> work) {
        QTimer::singleShot(0, context, std::move(work));
    }

  private:
    void next() {
        if (steps_.empty() || !steps_.front().ready()) return;
        const Step step = steps_.front();
        steps_.pop_front();
        step.act();
    }

    std::deque<Step> steps_;
    QTimer timer_;
};

// Answers every message box that opens with one button, and notes what it showed.
class BoxAnswerer {
  public:
    struct Seen {
        std::string title, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton default_button;
    };

    explicit BoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer_box(); });
        timer_.start(5);
    }
    std::vector<Seen> seen;

  private:
    void answer_box() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                        box->standardButton(box->defaultButton())});
        if (QAbstractButton* button = box->button(answer_))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

class QtFixture : public ::testing::Test {
  protected:
    QtFixture() {
        auto started = host::startup(g, dir, test_options());
        EXPECT_TRUE(started.has_value()) << (started ? "" : started.error());
        ui.attach(host, nullptr, g.g_product_name);
    }
    ~QtFixture() override {
        dialog.reset();
        window.reset();
        host.disconnect_all();
    }

    // The Connect dialog as opened, shown and active.
    LogonDialog& open_dialog() {
        dialog.reset();  // the model outlives its dialog
        window = std::make_unique<logon::w_logon>(session::Environment{g, host, services},
                                                  connect::run_connect_sequence);
        dialog = std::make_unique<LogonDialog>(*window, services);
        dialog->open_model();
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    template <class W>
    W* widget(const std::string& name) const {
        return qobject_cast<W*>(dialog->widget(name));
    }

    nuvra::test::TempDir temp{"qt"};
    std::filesystem::path dir = temp.path();
    session::Globals g;
    QtServices services;
    QtHostUi ui{services};
    host::WorkbenchHost host{g, services, ui};
    std::unique_ptr<logon::w_logon> window;
    std::unique_ptr<LogonDialog> dialog;
};

}  // namespace nuvra::ui::qt::test
