// A list of texts in one buffer reads as a list of strings would, whatever
// is set, inserted or dropped in between.
#include "runtime/text_list.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/text_array.hpp"

namespace nuvra::runtime {
namespace {

std::vector<std::string> strings(const TextList& list) { return {list.begin(), list.end()}; }

// Sets element i of the model as TextList::assign sets the list's.
void assign(std::vector<std::string>& model, std::size_t i, std::string_view text) {
    if (i >= model.size()) model.resize(i + 1);
    model[i] = text;
}

// Drops the second half of a long list and of its model.
void halve(TextList& list, std::vector<std::string>& model) {
    if (model.size() <= 50) return;
    list.resize(model.size() / 2);
    model.resize(model.size() / 2);
}

// A text that is written over as it goes, as freed memory may be.
struct Scribbled {
    std::string text;
    ~Scribbled() { text.assign(text.size(), '#'); }
};

TEST(TextListTest, ReadsAsAListOfStringsAfterEveryKindOfChange) {
    TextList list{"Demo", "Prod"};
    std::vector<std::string> model{"Demo", "Prod"};
    for (int round = 0; round < 3000; ++round) {
        const std::string text(static_cast<std::size_t>(round % 40),
                               static_cast<char>('a' + round % 26));
        const std::size_t i = static_cast<std::size_t>(round * 7) % (model.size() + 2);
        switch (round % 4) {
            case 0:  // longer or shorter than before, past the end too
                list.assign(i, text);
                assign(model, i, text);
                break;
            case 1:
                list.insert(i % (model.size() + 1), text);
                model.insert(model.begin() + static_cast<long>(i % (model.size() + 1)), text);
                break;
            case 2:
                list.assign(i % model.size(), list[(i + 1) % model.size()]);  // from itself
                model[i % model.size()] = model[(i + 1) % model.size()];
                break;
            default:
                halve(list, model);
        }
        ASSERT_EQ(strings(list), model) << "round " << round;
    }
}

// Texts of a file as read stay where the file's text is: the list reads
// them there, never writes over them, and keeps them for as long as it does.
TEST(TextListTest, RefersToAKeptTextWithoutEverWritingToIt) {
    auto file = std::make_shared<const Scribbled>("name_1=Demo\nname_2=Production\n");
    auto other = std::make_shared<const Scribbled>("Elsewhere");
    KeptText kept{file, file->text}, another{other, other->text};
    const std::string_view demo = std::string_view(file->text).substr(7, 4);
    const std::string_view production = std::string_view(file->text).substr(19, 10);

    TextList list;
    std::vector<std::string> model;
    for (int round = 0; round < 3000; ++round) {
        const std::string text(static_cast<std::size_t>(round % 40),
                               static_cast<char>('a' + round % 26));
        const std::size_t i = static_cast<std::size_t>(round * 7) % (model.size() + 2);
        const std::string_view from_file = round % 3 ? demo : production;
        switch (round % 5) {
            case 0:  // kept, past the end too
                list.assign(i, from_file, kept);
                assign(model, i, from_file);
                break;
            case 1:
                list.insert(i % (model.size() + 1), from_file, kept);
                model.insert(model.begin() + static_cast<long>(i % (model.size() + 1)),
                             std::string(from_file));
                break;
            case 2:  // over a kept one or not, shorter or longer
                list.assign(i, text);
                assign(model, i, text);
                break;
            case 3:  // another kept text: copied
                list.assign(i, other->text, another);
                assign(model, i, other->text);
                break;
            default:
                halve(list, model);
        }
        ASSERT_EQ(strings(list), model) << "round " << round;
    }
    EXPECT_EQ(list.kept().owner, file);
    const TextList copy = list;
    list.clear();
    kept = another = {};
    file.reset();
    other.reset();
    EXPECT_EQ(strings(copy), model) << "the copy keeps what it refers to";
    EXPECT_EQ(std::string(copy.kept().text), "name_1=Demo\nname_2=Production\n");
}

TEST(TextArrayTest, BehavesAsTheHostsArray) {
    TextArray names(TextList{"Demo"});
    EXPECT_EQ(names.get(1), "Demo");
    for (long outside : {0L, 2L, -1L}) EXPECT_EQ(names.get(outside), "") << outside;
    names.set(3, "Third");
    EXPECT_EQ(names.UpperBound(), 3);
    EXPECT_EQ(names.get(2), "");
    EXPECT_THROW(names.set(0, "x"), std::out_of_range);
    EXPECT_EQ(names.UpperBound(), 3);
}

}  // namespace
}  // namespace nuvra::runtime
