#include "ui/qt/help_document.hpp"

#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>

namespace nuvra::ui::qt {

namespace {

constexpr const char* kScheme = "help:";

qsizetype indent_of(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

// Where the second column of a line begins (after a gap of two blanks or
// more), or -1 when the line has one column.
qsizetype second_column(const QString& line) {
    qsizetype i = indent_of(line);
    while (i < line.size()) {
        if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ') {
            qsizetype end = i;
            while (end < line.size() && line[end] == ' ') ++end;
            return end < line.size() ? end : -1;
        }
        ++i;
    }
    return -1;
}

std::optional<HelpLink> topic_named(const QString& title, const std::vector<HelpLink>& topics) {
    for (const HelpLink& topic : topics)
        if (topic.title.compare(title, Qt::CaseInsensitive) == 0) return topic;
    return std::nullopt;
}

// Escaped, with each quoted topic title a link to its topic.
QString inline_html(const QString& text, const std::vector<HelpLink>& topics) {
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf('"', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf('"', open + 1);
        if (close < 0) break;
        const auto topic = topic_named(text.mid(open + 1, close - open - 1), topics);
        if (!topic) {
            out += text.mid(at, close - at).toHtmlEscaped();
            at = close;
            continue;
        }
        out += text.mid(at, open - at).toHtmlEscaped();
        out += QString("<a href=\"%1\">%2</a>")
                   .arg(help_link_address(topic->context), topic->title.toHtmlEscaped());
        at = close + 1;
    }
    return out + text.mid(at).toHtmlEscaped();
}

QString paragraph(const QStringList& lines, const std::vector<HelpLink>& topics) {
    QStringList words;
    for (const QString& line : lines) words << line.trimmed();
    return "<p>" + inline_html(words.join(' '), topics) + "</p>\n";
}

// The rows of lines read as a table (cells of the first and second column),
// or nothing when they are no table.
std::optional<std::vector<std::pair<QString, QString>>> table_rows(const QStringList& lines) {
    const qsizetype margin = indent_of(lines.front());
    std::map<qsizetype, int> starts;
    for (const QString& line : lines)
        if (indent_of(line) == margin && second_column(line) > 0) ++starts[second_column(line)];
    if (starts.empty()) return std::nullopt;
    const auto [column, count] =
        *std::ranges::max_element(starts, {}, [](const auto& s) { return s.second; });
    if (count < 2) return std::nullopt;
    std::vector<std::pair<QString, QString>> rows;
    for (const QString& line : lines) {
        if (indent_of(line) >= column && !rows.empty()) {
            rows.back().second += ' ' + line.trimmed();  // goes on with the row above
        } else if (indent_of(line) == margin && second_column(line) == column) {
            rows.emplace_back(line.left(column).trimmed(), line.mid(column).trimmed());
        } else {
            return std::nullopt;
        }
    }
    return rows;
}

QString table(const std::vector<std::pair<QString, QString>>& rows,
              const std::vector<HelpLink>& topics) {
    QString out = "<table cellspacing=\"0\" cellpadding=\"2\">\n";
    for (const auto& [first, second] : rows)
        out += "<tr><td style=\"white-space: pre; padding-right: 12px\"><code>" +
               first.toHtmlEscaped() + "</code></td><td>" + inline_html(second, topics) +
               "</td></tr>\n";
    return out + "</table>\n";
}

// Lines of one indent run into a paragraph; deeper lines into a table where
// they stand in columns.
QString body(const QStringList& lines, const std::vector<HelpLink>& topics) {
    QString out;
    qsizetype margin = indent_of(lines.front());
    for (const QString& line : lines) margin = std::min(margin, indent_of(line));
    QStringList run;
    bool deeper = false;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        // Only indented lines make a table: a paragraph may hold two blanks.
        if (const auto rows = deeper ? table_rows(run) : std::nullopt)
            out += table(*rows, topics);
        else
            out += paragraph(run, topics);
        run.clear();
    };
    for (const QString& line : lines) {
        const bool this_deeper = indent_of(line) > margin;
        if (this_deeper != deeper) flush();
        deeper = this_deeper;
        run << line;
    }
    flush();
    return out;
}

// The text's blocks: lines between blank lines.
std::vector<QStringList> blocks(const QString& text) {
    std::vector<QStringList> all;
    QStringList block;
    for (const QString& raw : text.split('\n')) {
        QString line = raw;
        line.replace('\t', "    ");
        if (line.trimmed().isEmpty()) {
            if (!block.isEmpty()) all.push_back(block);
            block.clear();
        } else {
            block << line;
        }
    }
    if (!block.isEmpty()) all.push_back(block);
    return all;
}

}  // namespace

QString help_link_address(long context) { return kScheme + QString::number(context); }

long help_link_context(const QString& address) {
    if (!address.startsWith(kScheme)) return 0;
    bool ok = false;
    const long context = address.mid(static_cast<qsizetype>(qstrlen(kScheme))).toLong(&ok);
    return ok ? context : 0;
}

QString help_html(const QString& title, const QString& text, const std::vector<HelpLink>& topics) {
    QString out = "<html><body>\n<h1>" + title.toHtmlEscaped() + "</h1>\n";
    for (const QStringList& block : blocks(text)) {
        const QString& first = block.front();
        if (block.size() == 1 && indent_of(first) == 0 && topic_named(first.trimmed(), topics)) {
            out += "<h2>" + first.trimmed().toHtmlEscaped() + "</h2>\n";
        } else if (block.size() > 1 && indent_of(first) == 0 && indent_of(block[1]) > 0 &&
                   std::ranges::all_of(block.begin() + 1, block.end(),
                                       [](const QString& l) { return indent_of(l) > 0; })) {
            out += "<h3>" + inline_html(first.trimmed(), topics) + "</h3>\n";
            out += body(block.mid(1), topics);
        } else {
            out += body(block, topics);
        }
    }
    return out + "</body></html>\n";
}

}  // namespace nuvra::ui::qt
