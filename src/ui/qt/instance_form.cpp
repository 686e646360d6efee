#include "ui/qt/instance_form.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "ui/qt/library_text.hpp"
#include "ui/qt/palette_colours.hpp"

namespace nuvra::ui::qt {

InstanceForm::InstanceForm(const host::RememberedInstance& instance, const QString& title,
                           QWidget* parent)
    : QDialog(parent),
      name_(new QLineEdit(QString::fromStdString(instance.name), this)),
      connect_(new QLineEdit(QString::fromStdString(instance.connect), this)),
      user_(new QLineEdit(QString::fromStdString(instance.user), this)),
      password_(new QLineEdit(QString::fromStdString(instance.password), this)),
      problem_(new QLabel(this)) {
    setWindowTitle(title);
    password_->setEchoMode(QLineEdit::Password);
    // Room for an EZConnect string with host, port and service name.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    connect_->setMinimumWidth(connect_->fontMetrics().horizontalAdvance(kLongConnectString) +
                              frame);
    problem_->setObjectName("problem");
    // A dark red, or what stands out as well from a dark window.
    QPalette warning = problem_->palette();
    warning.setColor(QPalette::WindowText,
                     readable(QColor(0xa0, 0, 0), warning.color(QPalette::Window)));
    problem_->setPalette(warning);
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Instance"), name_);
    layout->addRow(tr("&Connect String"), connect_);
    layout->addRow(tr("&User ID"), user_);
    layout->addRow(tr("&Password"), password_);
    layout->addRow(problem_);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

host::RememberedInstance InstanceForm::instance() const {
    return {name_->text().toStdString(), connect_->text().toStdString(),
            user_->text().toStdString(), password_->text().toStdString()};
}

void InstanceForm::accept() {
    const std::string problem = host::instance_problem(instance());
    if (problem.empty()) {
        QDialog::accept();
        return;
    }
    problem_->setText(shown_text(TextKind::Message, problem));
    problem_->show();
    if (name_->text().trimmed().isEmpty()) name_->setFocus();
}

}  // namespace nuvra::ui::qt
