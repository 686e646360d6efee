#include "ui/qt/accessible_list.hpp"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace nuvra::ui::qt {

namespace {

class AccessibleList : public QAccessibleWidget {
  public:
    explicit AccessibleList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list()->currentText();
        // The name: the accessible name, else the label whose buddy it is.
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Description && text.isEmpty()) text = list()->toolTip();
        return text;
    }

    // The entries, as Qt's own combo box interface offers them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* list() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* make_list_interface(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QComboBox")) return nullptr;
    auto* list = qobject_cast<QComboBox*>(object);
    // A list one types into keeps Qt's own interface, which reads its text.
    if (!list || list->isEditable()) return nullptr;
    return new AccessibleList(list);
}

}  // namespace

void install_accessible_lists() { QAccessible::installFactory(make_list_interface); }

}  // namespace nuvra::ui::qt
