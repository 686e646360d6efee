#pragma once
// The instance set-up: the person adds, edits and removes remembered instances.
// OK saves the list; while saving refuses, the set-up stays open with every edit.
#include <QCoreApplication>
#include <QDialog>
#include <vector>

#include "host/host_ui.hpp"
#include "host/remembered_instance.hpp"
#include "ui/qt/instance_form.hpp"

class QTableWidget;

namespace nuvra::ui::qt {

class InstancesDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(InstancesDialog)

  public:
    InstancesDialog(std::vector<host::RememberedInstance> list, host::HostUi::SaveInstances save,
                    QWidget* parent = nullptr, InstanceFormTools tools = {});

    const std::vector<host::RememberedInstance>& list() const { return list_; }
    QTableWidget& table() const { return *table_; }

    void add();
    void edit();
    void remove();
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show_list();
    void fit_columns();

    std::vector<host::RememberedInstance> list_;
    host::HostUi::SaveInstances save_;
    InstanceFormTools tools_;
    QTableWidget* table_;
};

}  // namespace nuvra::ui::qt
