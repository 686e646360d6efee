#include "ui/qt/model_dialog.hpp"

#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/qt/access_keys.hpp"
#include "ui/qt/control_binding.hpp"
#include "ui/qt/help_key.hpp"
#include "ui/qt/library_text.hpp"

namespace nuvra::ui::qt {

namespace {

bool is_field(runtime::ControlKind kind) {
    return kind == runtime::ControlKind::SingleLineEdit ||
           kind == runtime::ControlKind::DropDownListBox;
}

// The field a label names: one to its right on its row, the one whose top is
// nearest the label's (a drop-down list's height is that of its list dropped
// down, and reaches over the rows below).
runtime::Control* field_of(const runtime::Control& label,
                           const std::vector<runtime::Control*>& controls) {
    const runtime::Geometry& l = label.geometry;
    const int middle = l.y + l.height / 2;
    runtime::Control* found = nullptr;
    const auto distance = [&](const runtime::Control* c) { return std::abs(c->geometry.y - l.y); };
    for (runtime::Control* c : controls) {
        const runtime::Geometry& f = c->geometry;
        if (!is_field(c->kind()) || f.x < l.x + l.width || middle < f.y || middle > f.y + f.height)
            continue;
        if (!found || distance(c) < distance(found)) found = c;
    }
    return found;
}

}  // namespace

ModelDialog::ModelDialog(runtime::Window& model, QtServices& services, QWidget* parent)
    : QDialog(parent), services_(services), scale_(logon_layout_scale()), model_(model) {
    setWindowTitle(shown_text(TextKind::Window, model_.title));
    setModal(true);
    setFixedSize(scale_.to_pixels(model_.geometry).size());
}

ModelDialog::~ModelDialog() {
    model_.focus_observer = nullptr;
    model_.close_observer = nullptr;
    for (runtime::Control* control : model_.controls()) control->observer = nullptr;
}

bool ModelDialog::show_help() {
    if (model_.help_context == 0) return false;
    open_help_topic(services_, model_.help_context);
    return true;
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
    pair_labels_with_fields();
    model_.focus_observer = [this](runtime::Control* control) { show_focus(control); };
    model_.close_observer = [this](double result) { done(static_cast<int>(result)); };
}

void ModelDialog::pair_labels_with_fields() {
    const std::vector<runtime::Control*>& controls = model_.controls();
    std::vector<runtime::Control*> labels;
    for (runtime::Control* c : controls)
        if (c->kind() == runtime::ControlKind::StaticText && !c->text().empty())
            labels.push_back(c);
    // Top to bottom, so that access keys go to the labels in reading order.
    std::ranges::stable_sort(labels, {}, [](const runtime::Control* c) { return c->geometry.y; });
    for (runtime::Control* label : labels) {
        runtime::Control* field = field_of(*label, controls);
        auto* shown = qobject_cast<QLabel*>(widget(label->name()));
        if (!field || !shown) continue;
        shown->setBuddy(widget(field->name()));
        show_label_text(*shown, shown_text(TextKind::Window, label->text()));
    }
}

bool ModelDialog::move_focus(runtime::Control* control) {
    QWidget* target = control ? widget(control->name()) : nullptr;
    if (!target || target->hasFocus()) return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace nuvra::ui::qt
