#pragma once
// The help: one topic, or the contents, as formatted text. A link to another
// topic asks for that topic, which then shows in the same window.
#include <QCoreApplication>
#include <QDialog>
#include <functional>
#include <vector>

#include "ui/qt/help_document.hpp"

class QTextBrowser;

namespace nuvra::ui::qt {

class HelpWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(HelpWindow)

  public:
    // open_topic: what a link to a topic does.
    HelpWindow(std::function<void(long)> open_topic, QWidget* parent);

    void show_topic(const QString& title, const QString& text, const std::vector<HelpLink>& topics);
    QTextBrowser& view() const { return *view_; }

  private:
    QTextBrowser* view_;
    std::function<void(long)> open_topic_;
};

}  // namespace nuvra::ui::qt
