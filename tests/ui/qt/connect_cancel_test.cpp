// Connect to a server that does not answer at once: the Qt window goes on
// painting, says to what it connects, and Cancel ends the attempt: the status
// bar says so, and no box reports the ORA-01013 the person asked for.
#include <sqlite3.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "db/local/local_server_file.hpp"
#include "host/demo_server.hpp"
#include "qt_fixture.hpp"

namespace nuvra::ui::qt::test {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

class ConnectCancelTest : public QtFixture {
  protected:
    // Holds the demo server's write lock, as another program would.
    void lock_demo() {
        const auto file = dir / "servers" / (std::string(host::kDemoServer) + ".db");
        ASSERT_EQ(sqlite3_open(file.c_str(), &holder_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ConnectCancelTest() override { sqlite3_close(holder_); }

    void type(const std::string& control, const QString& text) {
        auto* edit = widget<QLineEdit>(control);
        ASSERT_NE(edit, nullptr) << control;
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    static QDialog* progress() {
        return qobject_cast<QDialog*>(QApplication::activeModalWidget()) &&
                       QApplication::activeModalWidget()->objectName() == "connect_progress"
                   ? qobject_cast<QDialog*>(QApplication::activeModalWidget())
                   : nullptr;
    }

    sqlite3* holder_ = nullptr;
};

TEST_F(ConnectCancelTest, CancelOnALockedServerEndsTheAttemptWithoutABox) {
    lock_demo();
    open_dialog();
    type("sle_server", "demo");
    type("sle_usrid", "SCOTT");
    type("sle_passwd", "tiger");
    BoxAnswerer person(QMessageBox::Ok);

    // The press runs the whole Connect event; what a person does while it
    // waits runs from the window's event loop, which must go on meanwhile.
    std::string shown;
    bool painted = false;
    bool box_before_cancel = true;
    QElapsedTimer since_cancel;
    PaintCounter paints(*widget<QLineEdit>("sle_server"));
    QTimer person_waits;
    QObject::connect(&person_waits, &QTimer::timeout, [&] {
        if (shown.empty()) {
            if (!progress() || !progress()->isVisible()) return;
            shown = progress()->findChild<QLabel*>("text")->text().toStdString();
            // The logon window still paints while the connect waits for the lock.
            paints.count = 0;
            widget<QLineEdit>("sle_server")->update();
            return;
        }
        if (paints.count == 0) return;
        painted = true;
        box_before_cancel = !person.seen.empty();
        person_waits.stop();
        since_cancel.start();
        progress()->findChild<QPushButton*>("cancel")->click();
    });
    person_waits.start(10);
    widget<QPushButton>("cb_ok")->click();
    // Cancel interrupts the wait; the engine would give up on its own only
    // after its busy time-out.
    EXPECT_LT(since_cancel.elapsed(), db::kBusyTimeoutMs / 2);

    EXPECT_EQ(shown, "Connecting to Demo (demo)...");
    EXPECT_TRUE(painted);
    EXPECT_FALSE(box_before_cancel) << "the connect was still waiting when Cancel was pressed";
    EXPECT_EQ(services.status_text(), "Connect cancelled. Not connected.");
    EXPECT_FALSE(wait_until([&] { return !person.seen.empty(); }, 300))
        << "a box said: " << person.seen.front().text;
    EXPECT_FALSE(window->closed()) << "the dialog stays open for another try";
    EXPECT_EQ(QApplication::focusWidget(), widget<QLineEdit>("sle_usrid"));
    EXPECT_EQ(g.gi_connections(), 0);
    EXPECT_EQ(progress(), nullptr);

    // The lock gone, the next press connects.
    sqlite3_close(holder_);
    holder_ = nullptr;
    widget<QPushButton>("cb_ok")->click();
    EXPECT_EQ(window->result(), 1.0);
    EXPECT_EQ(g.gi_connections(), 1);
}

}  // namespace
}  // namespace nuvra::ui::qt::test
