#include "ui/qt/model_dialog.hpp"

#include <algorithm>
#include <vector>

#include "ui/qt/control_binding.hpp"

namespace nuvra::ui::qt {

ModelDialog::ModelDialog(runtime::Window& model, QtServices& services, QWidget* parent)
    : QDialog(parent), services_(services), scale_(logon_layout_scale()), model_(model) {
    setWindowTitle(QString::fromStdString(model_.title));
    setModal(true);
    setFixedSize(scale_.to_pixels(model_.geometry).size());
}

ModelDialog::~ModelDialog() {
    model_.focus_observer = nullptr;
    model_.close_observer = nullptr;
    for (runtime::Control* control : model_.controls()) control->observer = nullptr;
}

QWidget* ModelDialog::widget(const std::string& control_name) const {
    const auto found = widgets_.find(control_name);
    return found == widgets_.end() ? nullptr : found->second;
}

void ModelDialog::add(runtime::Control& control, QWidget* widget) {
    widgets_.emplace(control.name(), widget);
    (new ControlBinding(model_, control, *widget, services_))->show_all();
}

void ModelDialog::follow_model() {
    std::vector<runtime::Control*> order;
    for (runtime::Control* control : model_.controls())
        if (control->tab_order > 0) order.push_back(control);
    std::ranges::stable_sort(order, {}, &runtime::Control::tab_order);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(widget(order[i - 1]->name()), widget(order[i]->name()));
    model_.focus_observer = [this](runtime::Control* control) { show_focus(control); };
    model_.close_observer = [this](double result) { done(static_cast<int>(result)); };
}

bool ModelDialog::move_focus(runtime::Control* control) {
    QWidget* target = control ? widget(control->name()) : nullptr;
    if (!target || target->hasFocus()) return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace nuvra::ui::qt
