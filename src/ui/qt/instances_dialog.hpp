#pragma once
// The instance set-up: the person adds, edits and removes remembered instances.
#include <QDialog>
#include <optional>
#include <vector>

#include "host/remembered_instance.hpp"

class QTableWidget;

namespace nuvra::ui::qt {

class InstancesDialog : public QDialog {
  public:
    InstancesDialog(std::vector<host::RememberedInstance> list, QWidget* parent = nullptr);

    const std::vector<host::RememberedInstance>& list() const { return list_; }
    QTableWidget& table() const { return *table_; }

  private:
    void show_list();
    void add();
    void edit();
    void remove();

    std::vector<host::RememberedInstance> list_;
    QTableWidget* table_;
};

// The edited list, or nullopt when the person cancelled.
std::optional<std::vector<host::RememberedInstance>> edit_instances(
    const std::vector<host::RememberedInstance>& current, QWidget* parent);

}  // namespace nuvra::ui::qt
