#pragma once
// F1 opens the help of the window a person is in: a library window's own
// Help (the Connect window's is its Help button), or the topic a window of the
// workbench names (set_help_topic). A window without one passes F1 to the
// window it belongs to; the main window's F1 is Help > Contents.
#include <QObject>

class QWidget;

namespace nuvra::ui::qt {

class QtServices;

// topic: a context number of the help file, or kHelpContentsTopic for the
// whole file.
inline constexpr long kHelpContentsTopic = 0;
void set_help_topic(QWidget& window, long topic);

// Shows a topic of the workbench's help file, as an event of its own.
void open_help_topic(QtServices& services, long topic);

class HelpKey : public QObject {
  public:
    explicit HelpKey(QtServices& services) : services_(services) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QtServices& services_;
};

}  // namespace nuvra::ui::qt
