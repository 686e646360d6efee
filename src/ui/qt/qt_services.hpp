#pragma once
// The services an event asks of the Qt front end: message boxes, the wait
// cursor, posted events run through the Qt event loop, the frame's status
// text and help.
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/event_queue.hpp"
#include "runtime/services.hpp"
#include "ui/qt/help_key.hpp"

namespace nuvra::ui::qt {

class QtServices : public runtime::Services {
    Q_DECLARE_TR_FUNCTIONS(QtServices)

  public:
    using StatusSink = std::function<void(const std::string&)>;
    using HelpHandler = std::function<void(long, const std::string&, int, long)>;

    // With an application, F1 in its windows opens their help from now on.
    QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;
    ~QtServices() override;

    using runtime::Services::MessageBox;
    // A modal box over the active window; buttons number from 1 in the
    // platform's order (OK; OK, Cancel; Yes, No; ...).
    int MessageBox(const std::string& title, const std::string& text, runtime::Icon icon,
                   runtime::Buttons buttons, int default_button) override;
    runtime::Pointer SetPointer(runtime::Pointer pointer) override;
    void Post(std::function<void()> event) override;
    void ShowHelp(long owner, const std::string& file, int command, long data) override;
    void SetMicroHelp(const std::string& text) override;
    // A modal dialog over the active window, without the hourglass over it.
    void OpenResponse(runtime::Window& window) override;
    // The task runs on a worker thread while the window's event loop goes on;
    // after a moment a modal box shows text and Cancel.
    void run_blocking(const std::function<void()>& task, const std::function<void()>& cancel,
                      const std::string& text) override;

    // The frame's status bar, once the frame exists; the last text is kept
    // until then.
    void set_status_sink(StatusSink sink);
    // Who shows help, and which file is the workbench's help file.
    void set_help_handler(HelpHandler handler, std::function<std::string()> help_file) {
        help_ = std::move(handler);
        help_file_ = std::move(help_file);
    }
    // The workbench's help file; "" before a handler is set.
    std::string help_file() const { return help_file_ ? help_file_() : std::string(); }

    // One event a person started. Posted events wait until the outermost
    // event has ended (message boxes spin the event loop inside an event),
    // and the pointer is the arrow again once it has.
    class Event {
      public:
        explicit Event(QtServices& services) : services_(services) { ++services_.depth_; }
        ~Event() { services_.event_ended(); }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

      private:
        QtServices& services_;
    };
    // Runs work as one event.
    void run_event(const std::function<void()>& work) {
        Event event(*this);
        work();
    }

    // Shows what an event changed once the outermost event has ended, or at
    // once outside events; nothing when context is gone by then. A list
    // filled entry by entry within one event is so shown in one go. A box or
    // window the event opens meanwhile shows it first.
    void when_event_ends(QObject* context, std::function<void()> show);

    runtime::Pointer pointer() const { return pointer_; }
    const std::string& status_text() const { return status_; }
    bool posted_pending() const { return !posted_.empty(); }

  private:
    void event_ended();
    void show_waiting();
    void schedule_run();
    void run_posted();
    void show_cursor(runtime::Pointer pointer);

    runtime::EventQueue posted_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> to_show_;
    QObject context_;  // owns the queued calls; they die with the services
    int depth_ = 0;
    bool run_scheduled_ = false;
    runtime::Pointer pointer_ = runtime::Pointer::Arrow;
    bool override_cursor_ = false;
    std::string status_;
    StatusSink status_sink_;
    HelpHandler help_;
    std::function<std::string()> help_file_;
    HelpKey help_key_{*this};
};

}  // namespace nuvra::ui::qt
