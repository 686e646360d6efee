#pragma once
// One remembered instance in a small form (Add, Edit). OK keeps the form open
// and says what is wrong while the instance cannot be remembered.
#include <QCoreApplication>
#include <QDialog>

#include "host/remembered_instance.hpp"

class QLabel;
class QLineEdit;

namespace nuvra::ui::qt {

class InstanceForm : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(InstanceForm)

  public:
    InstanceForm(const host::RememberedInstance& instance, const QString& title,
                 QWidget* parent = nullptr);

    host::RememberedInstance instance() const;
    QLineEdit& name() const { return *name_; }
    QLineEdit& connect_string() const { return *connect_; }
    QLineEdit& user() const { return *user_; }
    QLineEdit& password() const { return *password_; }
    QLabel& problem() const { return *problem_; }

    // Closes only with an instance that can be remembered.
    void accept() override;

    // A connect string this long shows whole in the form.
    static constexpr const char* kLongConnectString =
        "dbhost.example.com:1521/service_name.example.com";

  private:
    QLineEdit* name_;
    QLineEdit* connect_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* problem_;
};

}  // namespace nuvra::ui::qt
