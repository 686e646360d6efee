#include "ui/qt/whole_text_tip.hpp"

#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

namespace nuvra::ui::qt {

namespace {

class WholeEntryTip : public QObject {
  public:
    explicit WholeEntryTip(QComboBox& list) : QObject(&list), list_(list) {
        list.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &list_ || event->type() != QEvent::ToolTip) return false;
        const QString text = list_.currentText();
        if (text.isEmpty() || fits(text)) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, &list_);
        return true;
    }

  private:
    // The room the closed list gives its entry, as the style lays it out.
    bool fits(const QString& text) const {
        QStyleOptionComboBox option;
        option.initFrom(&list_);
        option.editable = list_.isEditable();
        const QRect room = list_.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, &list_);
        return list_.fontMetrics().horizontalAdvance(text) <= room.width();
    }

    QComboBox& list_;
};

}  // namespace

void tip_whole_entry(QComboBox& list) { new WholeEntryTip(list); }

}  // namespace nuvra::ui::qt
