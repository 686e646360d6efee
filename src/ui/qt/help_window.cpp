#include "ui/qt/help_window.hpp"

#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/qt/help_key.hpp"

namespace nuvra::ui::qt {

HelpWindow::HelpWindow(std::function<void(long)> open_topic, QWidget* parent)
    : QDialog(parent), view_(new QTextBrowser(this)), open_topic_(std::move(open_topic)) {
    setModal(false);
    view_->setObjectName("help_text");
    view_->setOpenLinks(false);
    view_->setAccessibleName(tr("Help text"));
    connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (const long context = help_link_context(url.toString()); context && open_topic_)
            open_topic_(context);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    // F1 in the help shows all of it.
    set_help_topic(*this, kHelpContentsTopic);
}

void HelpWindow::show_topic(const QString& title, const QString& text,
                            const std::vector<HelpLink>& topics) {
    setWindowTitle(title);
    view_->setHtml(help_html(title, text, topics));
    // Wide enough for the tables, as far as the screen allows.
    const int chrome = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width() +
                       layout()->contentsMargins().left() + layout()->contentsMargins().right() +
                       static_cast<int>(std::ceil(2 * view_->document()->documentMargin()));
    int width = static_cast<int>(std::ceil(view_->document()->idealWidth())) + chrome;
    width = std::clamp(width, 480, 900);
    if (const QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width());
    resize(width, std::max(height(), 480));
}

}  // namespace nuvra::ui::qt
