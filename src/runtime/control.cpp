#include "runtime/control.hpp"

#include <algorithm>

#include "runtime/strings.hpp"
#include "runtime/window.hpp"

namespace nuvra::runtime {

void Control::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed(Property::Text);
}

void Control::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed(Property::Enabled);
}

void Control::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed(Property::Visible);
}

void Control::set_checked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    changed(Property::Checked);
}

void Control::set_completions(std::vector<std::string> completions) {
    if (completions == completions_) return;
    completions_ = std::move(completions);
    changed(Property::Completions);
}

int Control::AddItem(const std::string& item) { return AddItem(item, {}); }

int Control::AddItem(std::string_view item, const KeptText& kept) {
    std::size_t at = items_.size();
    if (sorted) {
        const std::string key = Lower(item);
        at = static_cast<std::size_t>(
            std::upper_bound(items_.begin(), items_.end(), key,
                             [](const std::string& k, std::string_view entry) {
                                 return k < Lower(entry);
                             }) -
            items_.begin());
    }
    const int position = static_cast<int>(at) + 1;
    items_.insert(at, item, kept);
    if (selected_ >= position) ++selected_;  // the selected entry moved down
    last_added_ = position;
    changed(Property::ItemAdded);
    return position;
}

int Control::FindItem(const std::string& text, int start) const {
    const std::string wanted = Lower(text);
    for (int i = std::max(start, 0); i < static_cast<int>(items_.size()); ++i) {
        if (Lower(items_[static_cast<std::size_t>(i)]).starts_with(wanted)) return i + 1;
    }
    return -1;
}

int Control::SelectItem(int index) {
    if (index < 0 || index > static_cast<int>(items_.size())) return -1;
    selected_ = index;
    changed(Property::Selection);
    set_text(index == 0 ? std::string() : std::string(items_[static_cast<std::size_t>(index - 1)]));
    return index;
}

int Control::SelectText(int start, int length) {
    sel_start_ = std::max(start, 0);
    sel_length_ = std::max(length, 0);
    changed(Property::SelectedText);
    return sel_length_;
}

int Control::SetFocus() {
    if (!window_) return -1;
    window_->set_focus(*this);
    return 1;
}

}  // namespace nuvra::runtime
