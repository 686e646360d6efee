#include "ui/qt/qt_services.hpp"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "ui/qt/connect_progress.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/response_dialog.hpp"

namespace nuvra::ui::qt {

namespace {

QMessageBox::Icon to_qt(runtime::Icon icon) {
    switch (icon) {
        case runtime::Icon::Information:
            return QMessageBox::Information;
        case runtime::Icon::StopSign:
            return QMessageBox::Critical;
        case runtime::Icon::Exclamation:
            return QMessageBox::Warning;
        case runtime::Icon::Question:
            return QMessageBox::Question;
        case runtime::Icon::None:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The buttons in the platform's order: the answer is the position from 1.
std::vector<QMessageBox::StandardButton> to_qt(runtime::Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case runtime::Buttons::OK:
            return {B::Ok};
        case runtime::Buttons::OKCancel:
            return {B::Ok, B::Cancel};
        case runtime::Buttons::YesNo:
            return {B::Yes, B::No};
        case runtime::Buttons::YesNoCancel:
            return {B::Yes, B::No, B::Cancel};
        case runtime::Buttons::RetryCancel:
            return {B::Retry, B::Cancel};
        case runtime::Buttons::AbortRetryIgnore:
            return {B::Abort, B::Retry, B::Ignore};
    }
    return {B::Ok};
}

Qt::CursorShape to_qt(runtime::Pointer pointer) {
    switch (pointer) {
        case runtime::Pointer::Arrow:
            return Qt::ArrowCursor;
        case runtime::Pointer::HourGlass:
            return Qt::WaitCursor;
        case runtime::Pointer::Beam:
            return Qt::IBeamCursor;
        case runtime::Pointer::Cross:
            return Qt::CrossCursor;
        case runtime::Pointer::SizeNS:
            return Qt::SizeVerCursor;
        case runtime::Pointer::SizeWE:
            return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

}  // namespace

QtServices::QtServices() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(&help_key_);
}

QtServices::~QtServices() {
    if (override_cursor_) QApplication::restoreOverrideCursor();
}

int QtServices::MessageBox(const std::string& title, const std::string& text, runtime::Icon icon,
                           runtime::Buttons buttons, int default_button) {
    show_waiting();  // the windows under the box show what the event did so far
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    QMessageBox box(to_qt(icon), shown_text(TextKind::Title, title),
                    shown_text(TextKind::Message, text), QMessageBox::NoButton, owner);
    const auto order = to_qt(buttons);
    for (auto button : order) box.addButton(button);
    const int first_default =
        default_button >= 1 && default_button <= static_cast<int>(order.size()) ? default_button
                                                                                : 1;
    box.setDefaultButton(order[static_cast<std::size_t>(first_default - 1)]);
    // Esc answers as the platform does: Cancel where there is one, OK alone.
    for (auto button : order)
        if (button == QMessageBox::Cancel) box.setEscapeButton(button);
    if (order.size() == 1) box.setEscapeButton(order.front());

    // The hourglass does not stand over a question a person must answer.
    const bool hide_wait = override_cursor_;
    if (hide_wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (hide_wait) QApplication::restoreOverrideCursor();

    const auto pressed = box.standardButton(box.clickedButton());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == pressed) return static_cast<int>(i) + 1;
    return first_default;
}

void QtServices::OpenResponse(runtime::Window& window) {
    show_waiting();
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    ResponseDialog dialog(window, *this, owner);
    const bool hide_wait = override_cursor_;
    if (hide_wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (!window.closed()) dialog.exec();
    if (hide_wait) QApplication::restoreOverrideCursor();
}

runtime::Pointer QtServices::SetPointer(runtime::Pointer pointer) {
    const runtime::Pointer previous = pointer_;
    pointer_ = pointer;
    show_cursor(pointer);
    return previous;
}

void QtServices::show_cursor(runtime::Pointer pointer) {
    if (pointer == runtime::Pointer::Arrow) {
        if (override_cursor_) QApplication::restoreOverrideCursor();
        override_cursor_ = false;
    } else if (override_cursor_) {
        QApplication::changeOverrideCursor(QCursor(to_qt(pointer)));
    } else {
        QApplication::setOverrideCursor(QCursor(to_qt(pointer)));
        override_cursor_ = true;
    }
}

void QtServices::Post(std::function<void()> event) {
    posted_.post(std::move(event));
    schedule_run();
}

void QtServices::schedule_run() {
    if (run_scheduled_ || depth_ > 0) return;
    run_scheduled_ = true;
    QTimer::singleShot(0, &context_, [this] { run_posted(); });
}

void QtServices::run_posted() {
    run_scheduled_ = false;
    if (depth_ > 0) return;  // a nested event loop inside an event: wait for its end
    // Each posted event is an event of its own.
    while (!posted_.empty()) {
        runtime::EventQueue one;
        std::swap(one, posted_);
        run_event([&one] { one.run_pending(); });
    }
}

void QtServices::when_event_ends(QObject* context, std::function<void()> show) {
    if (depth_ == 0) {
        show();
        return;
    }
    to_show_.emplace_back(context, std::move(show));
}

void QtServices::show_waiting() {
    for (auto& [context, show] : std::exchange(to_show_, {}))
        if (context) show();
}

void QtServices::event_ended() {
    if (--depth_ > 0) return;
    show_waiting();
    // As on the platform, an event's pointer lasts only until the event ends.
    if (pointer_ != runtime::Pointer::Arrow) SetPointer(runtime::Pointer::Arrow);
    if (!posted_.empty()) schedule_run();
}

void QtServices::run_blocking(const std::function<void()>& task,
                              const std::function<void()>& cancel, const std::string& text) {
    show_waiting();
    QEventLoop loop;
    std::atomic<bool> finished = false;
    std::thread worker([&] {
        task();
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // A quick connect shows nothing. Until the box is up the window paints but
    // takes no input, so nobody presses Connect a second time meanwhile.
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &loop, &QEventLoop::quit);
    grace.start(250);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    grace.stop();
    if (!finished) {
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner) owner = QApplication::activeWindow();
        ConnectProgress progress(shown_text(TextKind::Progress, text), cancel, owner);
        const bool hide_wait = override_cursor_;
        if (hide_wait) QApplication::setOverrideCursor(Qt::BusyCursor);
        progress.show();
        if (!finished) loop.exec();
        if (hide_wait) QApplication::restoreOverrideCursor();
    }
    worker.join();
}

void QtServices::ShowHelp(long owner, const std::string& file, int command, long data) {
    if (help_) {
        help_(owner, file, command, data);
        return;
    }
    MessageBox(tr("Help").toStdString(), tr("Help is not available here.").toStdString(),
               runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
}

void QtServices::SetMicroHelp(const std::string& text) {
    status_ = text;
    if (status_sink_) status_sink_(text);
}

void QtServices::set_status_sink(StatusSink sink) {
    status_sink_ = std::move(sink);
    if (status_sink_ && !status_.empty()) status_sink_(status_);
}

}  // namespace nuvra::ui::qt
