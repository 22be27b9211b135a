/*
 * Drives the feedback form as a person would, by taps and typing, and checks the text file it
 * leaves in an outbox folder. The fixture pushes the form on a navigation controller; Send or
 * Cancel then reports through the finish callback, whose paths collect in `finished`. A form that
 * closes has left the navigation stack and has reported one path, empty after Cancel. A refused
 * form stays on top, reports nothing and shows an alert, which has to be answered before the form
 * can be tapped again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/share/FeedbackPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestHost.h"
#include "tests/platform/ui/TapKit.h"

namespace fs = std::filesystem;

namespace {

const std::string kKey = "000000000000000000000000";

// Holds a host with a navigation controller over a bare root, so that the form has a screen to
// return to when it closes.
class FeedbackForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The outbox lies one level below the test's own folder and is not made here. The form has
        // to make it when it first keeps something, so its absence proves that nothing was
        // written.
        outbox = fs::temp_directory_path() / ("kv_feedback_" + std::to_string(::getpid())) / "outbox";
        fs::remove_all(outbox.parent_path());
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override { fs::remove_all(outbox.parent_path()); }

    // The form pushed as the app pushes it.
    void Open(const std::string& key = kKey) {
        // The names fix the order: entry(0) is the remark and entry(1) the contact, and the kept
        // file has them in the same order.
        form = std::make_shared<ui::FeedbackPanel>(outbox.string(), key, std::vector<std::string>{"remark", "contact"});
        form->setOnFinish([this](const std::string& path) { finished.push_back(path); });
        // Pushed without animation, so the form is in place at the next render.
        nav->pushViewController(form, false);
        host.render();
    }
    // Typing goes to whichever field has the keyboard, so each tap must land before its text is
    // typed. A failed ASSERT leaves this helper but not the test, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Fill(const std::string& remark, const std::string& contact) {
        ASSERT_TRUE(uitap::Tap(host, *form->entry(0), 0.5)) << "the remark box cannot be reached";
        host.type(remark);
        ASSERT_TRUE(uitap::Tap(host, *form->entry(1), 0.5)) << "the contact line cannot be reached";
        host.type(contact);
    }

    // Members are destroyed in reverse order, so the host outlives the fixture's hold on the
    // controllers it shows.
    ui::TestHost host;
    fs::path outbox;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::FeedbackPanel> form;
    std::vector<std::string> finished;
};

}  // namespace

TEST_F(FeedbackForm, ShowsItsEntriesAndCancelWritesNothing) {
    Open();
    for (const char* text : {"Feedback", "Remark", "Contact", "Cancel", "Send"})
        EXPECT_TRUE(uitap::Find(host, text)) << text << " is not on the form";
    std::string why;
    EXPECT_TRUE(host.matchesReference("feedback_form", &why)) << why;
    // Both fields are filled first, so that Cancel has something to throw away.
    ASSERT_NO_FATAL_FAILURE(Fill("Needles lag", "me@example.com"));
    ASSERT_TRUE(uitap::TapText(host, "Cancel", 0.5));
    EXPECT_FALSE(fs::exists(outbox)) << "Cancel kept something";
    // Exactly one call, with an empty path: that is how the callback tells Cancel from Send.
    EXPECT_EQ(finished, std::vector<std::string>{""});
    EXPECT_NE(nav->topViewController(), form) << "the form stayed";
    EXPECT_FALSE(host.app().topAlert());
}

TEST_F(FeedbackForm, SendKeepsTheRemarkAndContactAndSaysWhere) {
    Open();
    ASSERT_NO_FATAL_FAILURE(Fill("Needles lag\nat night", "me@example.com"));
    ASSERT_TRUE(uitap::TapText(host, "Send", 0.5));
    const fs::path kept = outbox / "feedback-1.txt";
    ASSERT_TRUE(fs::exists(kept));
    std::ifstream in(kept);
    std::stringstream text;
    text << in.rdbuf();
    // The second line of the remark is indented by two spaces, which sets it apart from a line
    // that starts a new entry such as "contact:".
    EXPECT_EQ(text.str(), "Feedback\nremark: Needles lag\n  at night\ncontact: me@example.com\n");
    EXPECT_EQ(text.str().find(kKey), std::string::npos);  // the key is never stored
    EXPECT_EQ(finished, std::vector<std::string>{kept.string()});
    EXPECT_NE(nav->topViewController(), form) << "the form stayed";
    auto said = host.app().topAlert();
    ASSERT_TRUE(said) << "nothing says the feedback was sent";
    EXPECT_EQ(said->message(), "Kept in " + kept.string());
    // The alert takes the touches while it shows, so the next form could not be reached without
    // this.
    ASSERT_TRUE(uitap::TapText(host, "OK", 0.5));

    // A second form keeps the first.
    Open();
    // An empty contact does not hold the form back; the remark is the entry that Send insists on.
    ASSERT_NO_FATAL_FAILURE(Fill("Again", ""));
    ASSERT_TRUE(uitap::TapText(host, "Send", 0.5));
    // Numbers go on from what the outbox already holds, so feedback-1.txt is not overwritten.
    EXPECT_TRUE(fs::exists(outbox / "feedback-2.txt"));
}

// By the keyboard alone: the remark box takes the keyboard as the form
// opens, Return there is a new line, Tab goes on to the contact line, and
// Return in that last field presses Send.
TEST_F(FeedbackForm, ReturnInTheContactLineSends) {
    Open();
    host.advance(1);
    // Nothing was tapped: the form itself gave the remark box the keyboard within the second that
    // passed.
    ASSERT_TRUE(form->entry(0)->isFirstResponder()) << "the empty remark box did not take the keyboard";
    host.type("Needles lag\nat night\tme@example.com\n");
    const fs::path kept = outbox / "feedback-1.txt";
    ASSERT_TRUE(fs::exists(kept)) << "Return in the contact line did not send";
    std::ifstream in(kept);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Feedback\nremark: Needles lag\n  at night\ncontact: me@example.com\n");
    EXPECT_NE(nav->topViewController(), form) << "the form stayed";
}

TEST_F(FeedbackForm, AFormThatCannotBeKeptStaysWithWhatWasTyped) {
    Open("");  // no application key: nothing can be sent
    ASSERT_NO_FATAL_FAILURE(Fill("Lost?", "x"));
    ASSERT_TRUE(uitap::TapText(host, "Send", 0.5));
    // Refused before anything touches the disk: not even the folder is made.
    EXPECT_FALSE(fs::exists(outbox));
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(nav->topViewController(), form);
    auto said = host.app().topAlert();
    ASSERT_TRUE(said);
    EXPECT_EQ(said->title(), "Feedback not sent");
    ASSERT_TRUE(uitap::TapText(host, "OK", 0.5));
    // entry() hands out a more general type, so the cast both proves that the remark is a TextView
    // and gives access to its text.
    auto remark = std::dynamic_pointer_cast<ui::TextView>(form->entry(0));
    ASSERT_TRUE(remark);
    EXPECT_EQ(remark->text(), "Lost?");
}

// Send with no remark (empty, or only spaces and line ends) keeps nothing and
// says why; the form stays with what was typed, and a remark written then sends.
TEST_F(FeedbackForm, SendWithoutARemarkIsRefusedWithAMessage) {
    // The second pass pushes another form over the refused one from the first. `finished` stays
    // empty throughout because neither form closes.
    for (const std::string remark : {"", "  \n  "}) {
        Open();
        ASSERT_NO_FATAL_FAILURE(Fill(remark, "me@example.com"));
        ASSERT_TRUE(uitap::TapText(host, "Send", 0.5));
        EXPECT_FALSE(fs::exists(outbox / "feedback-1.txt")) << "a form without a remark was kept";
        EXPECT_TRUE(finished.empty()) << "the form closed";
        EXPECT_EQ(nav->topViewController(), form) << "the form closed";
        auto said = host.app().topAlert();
        ASSERT_TRUE(said) << "nothing says why Send did nothing";
        EXPECT_EQ(said->title(), "Feedback not sent");
        EXPECT_EQ(said->message(), "Write a remark before sending.");
        std::string why;
        // Compared for the empty remark alone, when a single form has been pushed.
        if (remark.empty()) {
            EXPECT_TRUE(host.matchesReference("feedback_no_remark", &why)) << why;
        }
        ASSERT_TRUE(uitap::TapText(host, "OK", 0.5));
        auto contact = std::dynamic_pointer_cast<ui::TextField>(form->entry(1));
        ASSERT_TRUE(contact);
        EXPECT_EQ(contact->textOrEmpty(), "me@example.com") << "the contact typed was lost";
    }
    // Typed into the second pass's form, still open after its refusal. One finish in total shows
    // that the refusals before it were not reported late.
    ASSERT_NO_FATAL_FAILURE(Fill("The needles lag", ""));
    ASSERT_TRUE(uitap::TapText(host, "Send", 0.5));
    ASSERT_TRUE(fs::exists(outbox / "feedback-1.txt"));
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(FeedbackForm, ATapOnEmptySpaceEndsTheEditSoNothingGoesUnseenIntoAField) {
    Open();
    ASSERT_NO_FATAL_FAILURE(Fill("Needles lag", "me@example.com"));
    // The empty space under the form's note.
    host.tap({160, 520});
    // With no first responder the typing that follows has nowhere to go, so " and more" must be
    // missing from the kept contact.
    EXPECT_EQ(host.window().firstResponder(), nullptr) << "the contact line still takes typing";
    host.type(" and more");
    ASSERT_TRUE(uitap::TapText(host, "Send", 0.5));
    std::ifstream in(outbox / "feedback-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Feedback\nremark: Needles lag\ncontact: me@example.com\n");
}

TEST_F(FeedbackForm, WhatIsTypedShowsWhereItIsTyped) {
    Open();
    // Twelve lines in the remark box and a contact longer than its line.
    std::string remark;
    // Twelve line ends and a closing "the end" make thirteen lines, with the insertion point on
    // the last.
    for (int i = 1; i <= 12; ++i) remark += "Line " + std::to_string(i) + "\n";
    remark += "the end";
    const std::string contact = "someone.with.a.very.long.address@mail.example.com, phone 0123456789";
    ASSERT_TRUE(uitap::Tap(host, *form->entry(0), 0.5));
    host.type(remark);
    std::string why;
    // The form is compared in three states: typing in the remark, typing in the contact, and with
    // no field being edited. What shows of a long text can differ between them.
    EXPECT_TRUE(host.matchesReference("feedback_remark_typing", &why)) << why;
    ASSERT_TRUE(uitap::Tap(host, *form->entry(1), 0.5));
    host.type(contact);
    EXPECT_TRUE(host.matchesReference("feedback_contact_typing", &why)) << why;
    host.tap({160, 520});
    EXPECT_TRUE(host.matchesReference("feedback_at_rest", &why)) << why;
}
