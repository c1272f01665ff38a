// The catalogue's own rules: how a template is filled, and that the page's
// part has one unique, usable name for every entry.

#include "ui/model/Messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct FillCase {
    const char* name;
    const char* messageTemplate;
    std::initializer_list<std::string_view> arguments;
    const char* filled;
};

TEST(MessagesTest, FillMessageListPutsEachArgumentInItsPlace)
{
    const FillCase cases[] = {
        {"in order", "%1: %2, %3", {"a", "b", "c"}, "a: b, c"},
        {"out of order", "%3 %1 %2", {"a", "b", "c"}, "c a b"},
        {"twice", "%1 and %1", {"x"}, "x and x"},
        {"seven, as look's line", "%1%2%3%4%5%6%7", {"1", "2", "3", "4", "5", "6", "7"}, "1234567"},
        {"a number beyond the arguments stays", "%1 %2 %9", {"a"}, "a %2 %9"},
        {"a filled value is not filled again", "%1 %2", {"%2", "b"}, "%2 b"},
        {"a lone percent and %0 stay", "100% %0 %", {"a"}, "100% %0 %"},
        {"no arguments", "%1", {}, "%1"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FillMessageList(c.messageTemplate, c.arguments), c.filled);
    }
    // The two-argument form fills the same as the list form.
    EXPECT_EQ(FillMessage(kMsgCliDifferenceLine, "+5", "+0.01 degrees"),
              FillMessageList(kMsgCliDifferenceLine, {"+5", "+0.01 degrees"}));
}

TEST(MessagesTest, PageCatalogueNamesAreUniqueIdentifiersWithTexts)
{
    std::set<std::string> names;
    for (const NamedMessage& message : PageMessages()) {
        const std::string name = message.name;
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "named twice";
        ASSERT_FALSE(name.empty());
        // A name the page writes as it stands, a plain identifier.
        EXPECT_TRUE(name.front() >= 'a' && name.front() <= 'z');
        for (const char c : name)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        EXPECT_NE(std::string(message.text), "");
    }
}

} // namespace
