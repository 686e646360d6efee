#include "ui/qt/instances_dialog.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/qt/instance_form.hpp"

namespace nuvra::ui::qt {

InstancesDialog::InstancesDialog(std::vector<host::RememberedInstance> list,
                                 host::HostUi::SaveInstances save, QWidget* parent,
                                 InstanceFormTools tools)
    : QDialog(parent),
      list_(std::move(list)),
      save_(std::move(save)),
      tools_(std::move(tools)),
      table_(new QTableWidget(0, 4, this)) {
    setWindowTitle("Instances");
    table_->setHorizontalHeaderLabels({"Instance", "Connect String", "User ID", "Password"});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A connect string is read as one piece: never broken over lines.
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideNone);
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
    resize(720, 300);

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
    table_->resizeColumnsToContents();
}

void InstancesDialog::add() {
    InstanceForm form({}, "Add Instance", this, tools_);
    if (form.exec() != QDialog::Accepted) return;
    list_.push_back(form.instance());
    show_list();
    table_->selectRow(static_cast<int>(list_.size()) - 1);
}

void InstancesDialog::edit() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(list_.size())) return;
    InstanceForm form(list_[static_cast<std::size_t>(r)], "Edit Instance", this, tools_);
    if (form.exec() == QDialog::Accepted) {
        list_[static_cast<std::size_t>(r)] = form.instance();
        show_list();
    }
    table_->selectRow(r);
}

void InstancesDialog::remove() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(list_.size())) return;
    list_.erase(list_.begin() + r);
    show_list();
}

void InstancesDialog::accept() {
    if (save_(list_)) QDialog::accept();
}

}  // namespace nuvra::ui::qt
