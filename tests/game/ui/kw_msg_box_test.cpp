/*
 * Checks the message box, from the static Show() that queues a dialog to the callback that
 * receives its answer. A queued dialog appears in the box's next frame, so tests call Step()
 * first, and wait about 40 frames more before clicking, because the card grows in. An answer, by
 * button, by back key or by FinishMsgDialog, runs the callback and brings up the next waiting
 * dialog at once. The box is reached through a static instance, and the last test shows what
 * Show() does when there is none.
 */
#include "game/ui/kw_msg_box.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/progression/player_inventory.hpp"
#include "menu_test_support.hpp"

namespace {

using menu_testing::MenuTest;

class MsgBoxTest : public MenuTest {
protected:
    // Looks at the panel object itself, since IsShowingDialog() alone would not reveal a panel
    // that closes and reopens between two dialogs.
    bool PanelUp() const { return box->panelParent->activeSelf(); }
};

TEST_F(MsgBoxTest, TwoDialogsQueuedInOneFrameFollowEachOtherWithoutThePanelClosing) {
    std::vector<std::string> answered;
    KWMsgBox::Show("First", "one", KWMsgBoxType::Ok, [&](KWMsgBoxResponse) { answered.push_back("first"); });
    KWMsgBox::Show("Second", "two", KWMsgBoxType::YesNo, [&](KWMsgBoxResponse r) {
        answered.push_back(r == KWMsgBoxResponse::Yes ? "second yes" : "second other");
    });
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());  // shown by the box's next frame
    Step();
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(box->currentMessage().title, "FIRST");
    EXPECT_TRUE(box->buttonOk->gameObject().activeSelf());
    EXPECT_FALSE(box->buttonYes->gameObject().activeSelf());

    // 40 frames at 1/120 s are about 0.33 s, more than the 0.1 s wait and 0.2 s of growth
    // together, so the button has its full size when it is clicked.
    Step(40);  // grown in
    ASSERT_TRUE(driver->Click("MsgBoxOk"));
    EXPECT_EQ(answered, std::vector<std::string>{"first"});
    // No Step() lies between the click and these checks: the second dialog replaces the first
    // within the same press, so the panel has no frame in which to close.
    EXPECT_TRUE(PanelUp());
    EXPECT_EQ(box->currentMessage().title, "SECOND");
    EXPECT_TRUE(box->buttonYes->gameObject().activeSelf());
    EXPECT_FALSE(box->buttonOk->gameObject().activeSelf());
    Step(40);
    EXPECT_TRUE(PanelUp());

    ASSERT_TRUE(driver->Click("MsgBoxYes"));
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second yes"}));
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
    EXPECT_FALSE(PanelUp());
}

// A's callback queues C while B is already waiting, so the order must be A, B, C and not A, C, B.
TEST_F(MsgBoxTest, ADialogQueuedFromACallbackComesAfterTheOnesWaiting) {
    KWMsgBox::Show("A", "a", KWMsgBoxType::Ok, [](KWMsgBoxResponse) { KWMsgBox::Show("C", "c"); });
    KWMsgBox::Show("B", "b");
    Step();
    std::vector<std::string> seen;
    // The limit of 3 keeps the loop from running on if dialogs never stopped coming; the check
    // after it proves that the queue ended by itself.
    for (int i = 0; i < 3 && KWMsgBox::IsShowingDialog(); ++i) {
        seen.push_back(box->currentMessage().title);
        box->FinishMsgDialog(KWMsgBoxResponse::Ok);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
}

TEST_F(MsgBoxTest, CloseButtonAnswersOkOrNoByTheKindOfDialog) {
    struct Case {
        KWMsgBoxType type;
        KWMsgBoxResponse expected;
    };
    for (Case c : {Case{KWMsgBoxType::Ok, KWMsgBoxResponse::Ok}, Case{KWMsgBoxType::YesNo, KWMsgBoxResponse::No}}) {
        // Empty until the callback runs, which separates a missing answer from a wrong one.
        std::optional<KWMsgBoxResponse> answer;
        KWMsgBox::Show("Close", "me", c.type, [&answer](KWMsgBoxResponse r) { answer = r; });
        Step(40);  // grown in
        ASSERT_TRUE(driver->Click("MsgBoxClose"));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
    }
}

TEST_F(MsgBoxTest, TheCardGrowsInAfterATenthOfASecond) {
    KWMsgBox::Show("Grow", "in");
    Step();
    EXPECT_EQ(box->scaleParent->transform().localScale().x, 0);
    Step(6);  // 0.05 s: still waiting
    EXPECT_EQ(box->scaleParent->transform().localScale().x, 0);
    // One, six and thirty frames make 37 since the request, about 0.308 s, just beyond the 0.3 s
    // needed, so the scale has reached exactly 1.
    Step(30);  // past 0.1 s + 0.2 s at 1/120 s a frame
    EXPECT_FLOAT_EQ(box->scaleParent->transform().localScale().x, 1);

    // With the clock stopped (a paused run) the card shows at once.
    box->FinishMsgDialog(KWMsgBoxResponse::Ok);
    // Growth that ran on scaled time would never finish at scale 0, and the player would face an
    // invisible card.
    engine::Time::SetTimeScale(0);
    KWMsgBox::Show("Paused", "now");
    Step(2);
    EXPECT_FLOAT_EQ(box->scaleParent->transform().localScale().x, 1);
    // The time scale is global and would stay at zero for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(MsgBoxTest, TitlesAreUpperCaseAndMessagesUnchanged) {
    KWMsgBox::Show("Can't Afford!", "You have <color=#F0E90B>5</color> coins");
    Step();
    EXPECT_EQ(box->titleLabel->text, "CAN'T AFFORD!");
    EXPECT_EQ(box->mainTextLabel->text, "You have <color=#F0E90B>5</color> coins");
    EXPECT_TRUE(box->mainTextLabel->richText);
}

TEST_F(MsgBoxTest, ExternalRequestsTakeTitleAndMessageAndShowThemAsPlainText) {
    // Without a '#' there is no title and message to split, so the request is ignored.
    box->ShowOkDialogFromExternalRequest("no hash here");
    Step();
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());

    // The text is split at '#': "one" becomes the title, the part after it the message, and
    // "three" is dropped.
    box->ShowOkDialogFromExternalRequest("one#<sprite index=0> two#three");
    Step();
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(box->titleLabel->text, "ONE");
    EXPECT_EQ(box->mainTextLabel->text, "<sprite index=0> two");
    // Text from outside the game must not be parsed for tags, so the sprite tag appears as
    // written.
    EXPECT_FALSE(box->mainTextLabel->richText);
    EXPECT_FALSE(box->titleLabel->richText);
    EXPECT_EQ(box->currentMessage().msgType, KWMsgBoxType::Ok);
    EXPECT_TRUE(box->messageBoxQueue().empty());

    // The game's own next dialog parses its tags again.
    box->FinishMsgDialog(KWMsgBoxResponse::Ok);
    KWMsgBox::Show("Ours", "<color=#F0E90B>gold</color>");
    Step();
    // Rich text is set anew for each dialog; left over from the external request it would print
    // the colour tags.
    EXPECT_TRUE(box->mainTextLabel->richText);
}

TEST_F(MsgBoxTest, TheDialogTakesPressesMeantForTheScreenBelow) {
    int clicks = 0;
    auto& below = engine::ui::CreateButton("BelowButton", *canvas, {1920, 1080}, "below");
    below.onClick.Subscribe([&clicks] { ++clicks; });
    // Puts the box's canvas above the one that holds the full-screen button.
    box->gameObject().GetComponent<engine::ui::Canvas>()->sortOrder = 50;
    KWMsgBox::Show("Modal", "dialog");
    Step();
    // Click reports false because the dialog lies over the button, and the counter confirms that
    // the press did not get through.
    EXPECT_FALSE(driver->Click("BelowButton"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(MsgBoxTest, CoinPurchasesThatFailShowTheCantAffordDialog) {
    // With 0 coins against a price of 100, the purchase callback must not run.
    PlayerInventory::coins.Set(0);
    bool bought = false;
    PlayerInventory::PurchaseWithCoins(100, [&bought] { bought = true; });
    Step();
    EXPECT_FALSE(bought);
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(box->currentMessage().title, "CAN'T AFFORD!");
}

// A plain TEST without the fixture, so no box has been created and Show() has nowhere to queue its
// dialog.
TEST(MsgBoxWithoutInstance, ShowIsLoggedAndDropped) {
    engine::LogCapture log;
    ASSERT_EQ(KWMsgBox::Instance(), nullptr);
    KWMsgBox::Show("Lost", "message");
    EXPECT_TRUE(log.Contains("KWMsgBox: Show() - _Instance is null!!!"));
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
    KWMsgBox::EscapePressed();  // no crash, nothing to finish
}

}  // namespace
