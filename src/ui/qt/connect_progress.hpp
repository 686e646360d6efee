#pragma once
// What a person sees while a connect runs: to what it connects, that it is
// busy, and a Cancel button. Esc and the title bar's close button cancel too.
#include <QCoreApplication>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace nuvra::ui::qt {

class ConnectProgress : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(ConnectProgress)

  public:
    ConnectProgress(const QString& text, std::function<void()> cancel, QWidget* parent);

  protected:
    void reject() override;

  private:
    std::function<void()> cancel_;
    QLabel* text_;
    QPushButton* button_;
};

}  // namespace nuvra::ui::qt
