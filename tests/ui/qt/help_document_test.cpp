// The help file's plain text as formatted text: what its layout means.
#include "ui/qt/help_document.hpp"

#include <gtest/gtest.h>

namespace nuvra::ui::qt {
namespace {

const std::vector<HelpLink> kTopics = {{2105, "Connecting to a database"},
                                       {2110, "Remembered instances"}};

// The body of the page, without the frame and the title.
std::string body(const QString& text) {
    QString html = help_html("T", text, kTopics);
    html.remove("<html><body>\n<h1>T</h1>\n").remove("</body></html>\n");
    return html.toStdString();
}

TEST(HelpDocument, TheLayoutOfThePlainTextSaysWhatEachPartIs) {
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        // Lines run together into a paragraph; blank lines part paragraphs.
        {"One line\nand the next.\n\nAnother.", "<p>One line and the next.</p>\n<p>Another.</p>\n"},
        // A term at the margin and what it means, indented below it.
        {"Setup...\n    Opens the set-up.", "<h3>Setup...</h3>\n<p>Opens the set-up.</p>\n"},
        // Indented columns are a table; a line blank up to the second column
        // goes on with the row above.
        {"Connect String\n    Forms:\n      demo   a local\n             server\n      ORCL   an "
         "alias\n",
         "<h3>Connect String</h3>\n<p>Forms:</p>\n<table cellspacing=\"0\" cellpadding=\"2\">\n"
         "<tr><td style=\"white-space: pre; padding-right: 12px\"><code>demo</code></td>"
         "<td>a local server</td></tr>\n"
         "<tr><td style=\"white-space: pre; padding-right: 12px\"><code>ORCL</code></td>"
         "<td>an alias</td></tr>\n</table>\n"},
        // Two blanks inside a paragraph at the margin make no table.
        {"First.  Second.\nThird.  Fourth.", "<p>First.  Second. Third.  Fourth.</p>\n"},
        // One indented line of columns is no table either.
        {"Term\n    a  b", "<h3>Term</h3>\n<p>a  b</p>\n"},
        // A topic's title in quotes links to it, also across a line break;
        // other quoted words stay as written.
        {"See \"Remembered\ninstances\" and \"demo\".",
         "<p>See <a href=\"help:2110\">Remembered instances</a> and &quot;demo&quot;.</p>\n"},
        // Text is text, never markup.
        {"a <b> & \"c", "<p>a &lt;b&gt; &amp; &quot;c</p>\n"},
        // In the contents, a topic's title standing alone is its heading.
        {"Remembered instances\n\nText.", "<h2>Remembered instances</h2>\n<p>Text.</p>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(body(c.text), c.html) << c.text;
}

TEST(HelpDocument, LinkAddressesNameTheirTopic) {
    EXPECT_EQ(help_link_context(help_link_address(2120)), 2120);
    EXPECT_EQ(help_link_context("https://example.com/2120"), 0);
    EXPECT_EQ(help_link_context("help:x"), 0);
}

}  // namespace
}  // namespace nuvra::ui::qt
