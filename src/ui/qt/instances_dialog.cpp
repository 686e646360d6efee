#include "ui/qt/instances_dialog.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nuvra::ui::qt {

namespace {

// One instance in a small form; false when the person cancelled.
bool edit_one(host::RememberedInstance& instance, const QString& title, QWidget* parent) {
    QDialog form(parent);
    form.setWindowTitle(title);
    auto* name = new QLineEdit(QString::fromStdString(instance.name), &form);
    auto* connect_string = new QLineEdit(QString::fromStdString(instance.connect), &form);
    auto* user = new QLineEdit(QString::fromStdString(instance.user), &form);
    auto* password = new QLineEdit(QString::fromStdString(instance.password), &form);
    password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
    auto* layout = new QFormLayout(&form);
    layout->addRow("&Instance", name);
    layout->addRow("&Connect String", connect_string);
    layout->addRow("&User ID", user);
    layout->addRow("&Password", password);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    if (form.exec() != QDialog::Accepted) return false;
    instance = {name->text().toStdString(), connect_string->text().toStdString(),
                user->text().toStdString(), password->text().toStdString()};
    return true;
}

}  // namespace

InstancesDialog::InstancesDialog(std::vector<host::RememberedInstance> list, QWidget* parent)
    : QDialog(parent), list_(std::move(list)), table_(new QTableWidget(0, 4, this)) {
    setWindowTitle("Instances");
    table_->setHorizontalHeaderLabels({"Instance", "Connect String", "User ID", "Password"});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* add_button = new QPushButton("&Add...", this);
    auto* edit_button = new QPushButton("&Edit...", this);
    auto* remove_button = new QPushButton("&Remove", this);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* side = new QVBoxLayout;
    side->addWidget(add_button);
    side->addWidget(edit_button);
    side->addWidget(remove_button);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(table_);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(box);
    resize(560, 260);

    connect(add_button, &QPushButton::clicked, this, [this] { add(); });
    connect(edit_button, &QPushButton::clicked, this, [this] { edit(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { edit(); });
    connect(remove_button, &QPushButton::clicked, this, [this] { remove(); });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_list();
}

void InstancesDialog::show_list() {
    table_->setRowCount(static_cast<int>(list_.size()));
    int r = 0;
    for (const auto& instance : list_) {
        // A remembered password is never shown, only that there is one.
        const QStringList texts{QString::fromStdString(instance.name),
                                QString::fromStdString(instance.connect),
                                QString::fromStdString(instance.user),
                                instance.password.empty() ? QString() : QString("(saved)")};
        for (int c = 0; c < texts.size(); ++c)
            table_->setItem(r, c, new QTableWidgetItem(texts[c]));
        ++r;
    }
}

void InstancesDialog::add() {
    host::RememberedInstance instance;
    if (!edit_one(instance, "Add Instance", this)) return;
    list_.push_back(std::move(instance));
    show_list();
    table_->selectRow(static_cast<int>(list_.size()) - 1);
}

void InstancesDialog::edit() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(list_.size())) return;
    if (edit_one(list_[static_cast<std::size_t>(r)], "Edit Instance", this)) show_list();
    table_->selectRow(r);
}

void InstancesDialog::remove() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(list_.size())) return;
    list_.erase(list_.begin() + r);
    show_list();
}

std::optional<std::vector<host::RememberedInstance>> edit_instances(
    const std::vector<host::RememberedInstance>& current, QWidget* parent) {
    InstancesDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.list();
}

}  // namespace nuvra::ui::qt
