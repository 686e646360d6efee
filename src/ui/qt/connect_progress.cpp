#include "ui/qt/connect_progress.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/help_topics.hpp"
#include "ui/qt/help_key.hpp"

namespace nuvra::ui::qt {

ConnectProgress::ConnectProgress(const QString& text, std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), cancel_(std::move(cancel)) {
    setObjectName("connect_progress");
    setWindowTitle(parent ? parent->windowTitle() : tr("Connect"));
    // F1 here is the Connect window's help, without running its events.
    set_help_topic(*this, session::kHelpConnect);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(text, this);
    text_->setObjectName("text");
    text_->setTextFormat(Qt::PlainText);
    layout->addWidget(text_);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);  // no end known: the bar shows that work goes on
    busy->setTextVisible(false);
    layout->addWidget(busy);
    button_ = new QPushButton(tr("Cancel"), this);
    button_->setObjectName("cancel");
    layout->addWidget(button_, 0, Qt::AlignRight);
    connect(button_, &QPushButton::clicked, this, [this] { reject(); });
}

void ConnectProgress::reject() {
    // The dialog stays until the connect has ended; the click only asks.
    if (!button_->isEnabled()) return;
    button_->setEnabled(false);
    text_->setText(tr("Cancelling..."));
    cancel_();
}

}  // namespace nuvra::ui::qt
