#include "ui/qt/instance_form.hpp"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "db/logon_mode.hpp"
#include "db/sqlplus_logon.hpp"
#include "ui/qt/library_text.hpp"
#include "ui/qt/palette_colours.hpp"

namespace nuvra::ui::qt {

InstanceForm::InstanceForm(const host::RememberedInstance& instance, const QString& title,
                           QWidget* parent, InstanceFormTools tools)
    : QDialog(parent),
      tools_(std::move(tools)),
      name_(new QLineEdit(QString::fromStdString(instance.name), this)),
      connect_(new QComboBox(this)),
      user_(new QLineEdit(QString::fromStdString(instance.user), this)),
      password_(new QLineEdit(QString::fromStdString(instance.password), this)),
      problem_(new QLabel(this)) {
    setWindowTitle(title);
    password_->setEchoMode(QLineEdit::Password);

    // Typed, or chosen from the client's TNS aliases in the file's order.
    connect_->setEditable(true);
    connect_->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& alias : tools_.aliases) connect_->addItem(QString::fromStdString(alias));
    connect_->setCurrentIndex(-1);
    connect_->setEditText(QString::fromStdString(instance.connect));
    connect_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Room for an EZConnect string with host, port and service name.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    connect_->setMinimumWidth(connect_string().fontMetrics().horizontalAdvance(kLongConnectString) +
                              frame + arrow);

    problem_->setObjectName("problem");
    // A dark red, or what stands out as well from a dark window.
    QPalette warning = problem_->palette();
    warning.setColor(QPalette::WindowText,
                     readable(QColor(0xa0, 0, 0), warning.color(QPalette::Window)));
    problem_->setPalette(warning);
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (tools_.test) {
        test_button_ = buttons->addButton("&Test", QDialogButtonBox::ActionRole);
        QObject::connect(test_button_, &QPushButton::clicked, this, [this] { test(); });
    }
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

QLineEdit& InstanceForm::connect_string() const { return *connect_->lineEdit(); }

host::RememberedInstance InstanceForm::instance() const {
    return {name_->text().toStdString(), connect_string().text().toStdString(),
            user_->text().toStdString(), password_->text().toStdString()};
}

void InstanceForm::show_problem(const std::string& problem) {
    problem_->setText(shown_text(TextKind::Message, problem));
    problem_->show();
}

bool InstanceForm::read_sqlplus_user_id() {
    const std::string typed = user_->text().toStdString();
    if (!db::is_sqlplus_logon(typed)) return true;
    const auto parts = db::parse_sqlplus_logon(typed);
    if (!parts) {
        show_problem("The user ID cannot be read: " + parts.error() + ".");
        user_->setFocus();
        return false;
    }
    user_->setText(QString::fromStdString(parts->user));
    if (!parts->password.empty()) password_->setText(QString::fromStdString(parts->password));
    if (!parts->connect.empty()) connect_string().setText(QString::fromStdString(parts->connect));
    return true;
}

void InstanceForm::accept() {
    if (!read_sqlplus_user_id()) return;
    const std::string problem = host::instance_problem(instance());
    if (problem.empty()) {
        QDialog::accept();
        return;
    }
    show_problem(problem);
    if (name_->text().trimmed().isEmpty()) name_->setFocus();
}

void InstanceForm::test() {
    if (!tools_.test || !read_sqlplus_user_id()) return;
    problem_->hide();
    host::RememberedInstance trial = instance();
    // "/" logs on with the operating system's or a wallet's credentials.
    const bool external = db::parse_logon_mode(trial.user).user == "/";
    if (trial.password.empty() && !external && !trial.user.empty()) {
        bool given = false;
        const QString password = QInputDialog::getText(
            this, windowTitle(), QString::fromStdString("Password for " + trial.user + ":"),
            QLineEdit::Password, QString(), &given);
        if (!given) return;
        trial.password = password.toStdString();
    }
    tools_.test(trial);
}

}  // namespace nuvra::ui::qt
