// The models of the two small windows: the message box and the About
// window.

#include "ui/model/AboutModel.h"
#include "ui/model/MessageModel.h"
#include "ui/model/ResourceIds.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(MessageModel, ShowsItsTextAndIsDescribedByIt)
{
    const MessageModel message{"Please enter an integer."};
    ASSERT_TRUE(message.Shows());
    const ShownTexts shown = message.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].controlId, kMessageTextId);
    EXPECT_EQ(shown[0].text, "Please enter an integer.");
    EXPECT_EQ(shown[1].controlId, kShownWindow);
    EXPECT_EQ(shown[1].description, "Please enter an integer.");
    // The caption is the dialog layer's (the program's title), so the
    // model leaves it alone.
    EXPECT_EQ(shown[1].name, "");
    EXPECT_FALSE(MessageModel{}.Shows());
}

TEST(AboutModel, AnyCommandWhoseMaskedNumberIsSixteenOpensIt)
{
    const std::pair<unsigned, bool> rows[] = {
        {IDM_ABOUT, true},     {17, true},      {31, true},      {15, false}, {32, false},
        {IDM_POINTING, false}, {0xF060, false}, {0x10010, true},
    };
    for (const auto& [id, opens] : rows)
        EXPECT_EQ(OpensAbout(id), opens) << id;
}

TEST(AboutModel, OpensOnOkAndEveryCommandClosesIt)
{
    EXPECT_EQ(kAboutFocusId, 1);
    for (const int command : {1, 2, 0xF060})
        EXPECT_TRUE(AboutClosesOn(command)) << command;
}

} // namespace
