#pragma once
// One remembered instance in a small form (Add, Edit). OK keeps the form open
// and says what is wrong while the instance cannot be remembered. Test tries
// a logon with what the form holds.
#include <QCoreApplication>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "host/remembered_instance.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nuvra::ui::qt {

// What the host lends the form.
struct InstanceFormTools {
    std::vector<std::string> aliases;  // offered as connect strings
    // Tries a logon and says what it reached; without it the form has no Test.
    std::function<void(const host::RememberedInstance&)> test;
};

class InstanceForm : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(InstanceForm)

  public:
    InstanceForm(const host::RememberedInstance& instance, const QString& title,
                 QWidget* parent = nullptr, InstanceFormTools tools = {});

    host::RememberedInstance instance() const;
    QLineEdit& name() const { return *name_; }
    // The connect string's text; the field offers the aliases to choose from.
    QLineEdit& connect_string() const;
    QComboBox& connect_choice() const { return *connect_; }
    QLineEdit& user() const { return *user_; }
    QLineEdit& password() const { return *password_; }
    QLabel& problem() const { return *problem_; }
    // nullptr when the form was given no test.
    QPushButton* test_button() const { return test_button_; }

    // Closes only with an instance that can be remembered.
    void accept() override;
    // Tries a logon with what the form holds, asking for a password when it
    // holds none (the answer is used for this test only).
    void test();

    // A connect string this long shows whole in the form.
    static constexpr const char* kLongConnectString =
        "dbhost.example.com:1521/service_name.example.com";

  private:
    // A user ID typed as SQL*Plus's user/password@connect goes into the
    // three fields, so that no password is kept as a user ID. False, with
    // the problem shown, when it cannot be read.
    bool read_sqlplus_user_id();
    void show_problem(const std::string& problem);

    InstanceFormTools tools_;
    QLineEdit* name_;
    QComboBox* connect_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* problem_;
    QPushButton* test_button_ = nullptr;
};

}  // namespace nuvra::ui::qt
