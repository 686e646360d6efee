#pragma once
// A list whose entry shown is wider than the closed list shows the whole
// entry as its tooltip; an entry that fits shows none.
class QComboBox;

namespace nuvra::ui::qt {

void tip_whole_entry(QComboBox& list);

}  // namespace nuvra::ui::qt
