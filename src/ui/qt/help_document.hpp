#pragma once
// A help topic as formatted text. The help file is plain text a person may
// edit, and reads well as it is; its layout says how it is meant:
//   - a line alone that names a topic is that topic's heading;
//   - a line at the margin with indented lines below it is a term and what it
//     means;
//   - indented lines whose words stand in aligned columns (two blanks or more
//     apart) are a table; a line blank up to the second column goes on with
//     the row above;
//   - other lines run together into paragraphs;
//   - another topic's title in double quotes ("Remembered instances") is a
//     link to that topic.
#include <QString>
#include <vector>

namespace nuvra::ui::qt {

struct HelpLink {
    long context = 0;
    QString title;
};

// HTML for a topic's text (or the contents: every topic under its title).
// A link's address is help_link_address(context).
QString help_html(const QString& title, const QString& text, const std::vector<HelpLink>& topics);

QString help_link_address(long context);
// The context a link's address names; 0 for any other address.
long help_link_context(const QString& address);

}  // namespace nuvra::ui::qt
