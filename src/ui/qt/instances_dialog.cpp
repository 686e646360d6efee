#include "ui/qt/instances_dialog.hpp"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt/instance_form.hpp"
#include "ui/qt/library_text.hpp"

namespace nuvra::ui::qt {

InstancesDialog::InstancesDialog(std::vector<host::RememberedInstance> list,
                                 host::HostUi::SaveInstances save, QWidget* parent,
                                 InstanceFormTools tools)
    : QDialog(parent),
      list_(std::move(list)),
      save_(std::move(save)),
      tools_(std::move(tools)),
      table_(new QTableWidget(0, 4, this)) {
    setWindowTitle(tr("Instances"));
    table_->setAccessibleName(tr("Remembered instances"));
    table_->setHorizontalHeaderLabels(
        {shown_text(TextKind::Window, "Instance"), shown_text(TextKind::Window, "Connect String"),
         shown_text(TextKind::Window, "User ID"), shown_text(TextKind::Window, "Password")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A connect string is read as one piece: never broken over lines. What
    // does not fit ends in "..." and its tooltip holds it whole.
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->verticalHeader()->hide();
    // The columns are fitted to the room here (the last fills what is left).
    table_->viewport()->installEventFilter(this);

    auto* add_button = new QPushButton(tr("&Add..."), this);
    auto* edit_button = new QPushButton(tr("&Edit..."), this);
    auto* remove_button = new QPushButton(tr("&Remove"), this);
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
                                instance.password.empty() ? QString() : tr("(saved)")};
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setToolTip(texts[c]);
            table_->setItem(r, c, item);
        }
        ++r;
    }
    fit_columns();
}

// User ID and Password stay in view: when the names and connect strings are
// too wide for the table, those two columns give up room, in proportion to
// their width, down to a few characters each.
void InstancesDialog::fit_columns() {
    QHeaderView* header = table_->horizontalHeader();
    const QAbstractItemView& view = *table_;  // its column hint is public as a view's
    const auto wanted = [&](int column) {
        return std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
    };
    const int room = table_->viewport()->width();
    int first = wanted(0), second = wanted(1);
    const int kept = wanted(2) + wanted(3);
    if (first + second + kept > room) {
        const int least = header->fontMetrics().horizontalAdvance(QString(8, 'x'));
        const int left = std::max(room - kept, 2 * least);
        const int share =
            std::clamp(left * first / std::max(1, first + second), least, left - least);
        first = std::min(first, share);
        second = std::min(second, left - first);
    }
    header->resizeSection(0, first);
    header->resizeSection(1, second);
    header->resizeSection(2, wanted(2));
    header->resizeSection(3, std::max(wanted(3), room - first - second - wanted(2)));
}

bool InstancesDialog::eventFilter(QObject* watched, QEvent* event) {
    // The table's room changes after the window's: fitted when it has.
    if (watched == table_->viewport() && event->type() == QEvent::Resize) fit_columns();
    return QDialog::eventFilter(watched, event);
}

void InstancesDialog::add() {
    InstanceForm form({}, tr("Add Instance"), this, tools_);
    if (form.exec() != QDialog::Accepted) return;
    list_.push_back(form.instance());
    show_list();
    table_->selectRow(static_cast<int>(list_.size()) - 1);
}

void InstancesDialog::edit() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(list_.size())) return;
    InstanceForm form(list_[static_cast<std::size_t>(r)], tr("Edit Instance"), this, tools_);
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
