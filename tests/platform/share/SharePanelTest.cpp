/*
 * Shares a picture and a text by writing them to an outbox folder, and checks the files, the
 * host's record of shares and the notice shown afterwards. One test calls SharePanel::keep
 * directly; the others present the panel over a bare screen and tap a target by its name. A share
 * counts as made once keep returns the path of its text file, and a refusal gives an empty path
 * and leaves no record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/share/SharePanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/TapKit.h"

namespace fs = std::filesystem;

namespace {

const std::string kKey = "000000000000000000000000";

// A file that cannot be opened reads as an empty string, so callers check first that it exists or
// compare against text that is not empty.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SharePanelScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The outbox itself is not made here; its absence after Cancel shows that nothing was
        // kept.
        outbox = fs::temp_directory_path() / ("kv_share_panel_" + std::to_string(::getpid())) / "outbox";
        fs::remove_all(outbox.parent_path());
        host.setRoot(std::make_shared<ui::ViewController>());
        host.render();
    }
    void TearDown() override { fs::remove_all(outbox.parent_path()); }
    // Offers five targets by their ids; the panel shows a readable name for each. Call it inside
    // ASSERT_NO_FATAL_FAILURE, since a failed ASSERT here ends the helper and not the test.
    void Present() {
        ASSERT_TRUE(ui::SharePanel::present(outbox.string(), kKey, "Look", ui::Image::create({4, 4}, 1),
                                            {"sina", "wxsession", "wxtimeline", "wxfavorite", "qq"}));
        host.render();
    }

    ui::TestHost host;
    fs::path outbox;
};

}  // namespace

TEST(SharePanel, KeepWritesPictureAndTextIntoTheOutboxAndRecords) {
    ui::TestHost host;
    const fs::path outbox = fs::temp_directory_path() / ("kv_share_" + std::to_string(::getpid())) / "outbox";
    fs::remove_all(outbox.parent_path());
    const ui::Image img = ui::Image::create({4, 4}, 1);
    const std::string first = ui::SharePanel::keep(outbox.string(), kKey, "Look", img, {"sina", "qq"});
    // The returned path names the text file; the picture lies beside it under the same number.
    ASSERT_EQ(first, (outbox / "share-1.txt").string());
    EXPECT_TRUE(fs::exists(outbox / "share-1.png"));
    const std::string text = Read(first);
    // The text comes first, then one target id a line in the order given.
    EXPECT_EQ(text, "Look\nsina\nqq\n");
    EXPECT_EQ(text.find(kKey), std::string::npos);  // the key is never stored
    EXPECT_EQ(host.recorder().shares, (std::vector<std::string>{"Look"}));
    // A second share keeps the first.
    EXPECT_EQ(ui::SharePanel::keep(outbox.string(), kKey, "Again", img, {}), (outbox / "share-2.txt").string());
    // No key, or an outbox that cannot be made: nothing is shared.
    EXPECT_EQ(ui::SharePanel::keep(outbox.string(), "", "x", img, {}), "");
    // The path runs through share-1.txt, which is a file, so no folder can be made below it.
    EXPECT_EQ(ui::SharePanel::keep((outbox / "share-1.txt" / "sub").string(), kKey, "x", img, {}), "");
    // Two shares were kept and two refused; the refused ones must not be recorded.
    EXPECT_EQ(host.recorder().shares.size(), 2u);
    fs::remove_all(outbox.parent_path());
}

TEST_F(SharePanelScreen, ListsTheTargetsAndCancelKeepsNothing) {
    ASSERT_NO_FATAL_FAILURE(Present());
    // The ids passed to present() show up as names: wxsession as WeChat, wxtimeline as WeChat
    // Moments, wxfavorite as WeChat Favourites.
    for (const char* name : {"Sina Weibo", "WeChat", "WeChat Moments", "WeChat Favourites", "QQ", "Cancel"})
        EXPECT_TRUE(uitap::Find(host, name)) << name << " is not on the panel";
    std::string why;
    EXPECT_TRUE(host.matchesReference("share_panel", &why)) << why;
    ASSERT_TRUE(uitap::TapText(host, "Cancel", 0.5));
    EXPECT_FALSE(host.app().topAlert()) << "the panel stayed, or a notice came";
    EXPECT_FALSE(fs::exists(outbox));
    EXPECT_TRUE(host.recorder().shares.empty());
}

TEST_F(SharePanelScreen, AChosenTargetKeepsTheShareAndSaysWhere) {
    ASSERT_NO_FATAL_FAILURE(Present());
    ASSERT_TRUE(uitap::TapText(host, "WeChat Moments", 0.5));
    const fs::path kept = outbox / "share-1.txt";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(outbox / "share-1.png"));
    // Of the five targets offered, just the tapped one is written, by its id and not by the name
    // on the button.
    EXPECT_EQ(Read(kept), "Look\nwxtimeline\n");
    EXPECT_EQ(host.recorder().shares, (std::vector<std::string>{"Look"}));
    auto said = host.app().topAlert();
    ASSERT_TRUE(said) << "nothing says where the share went";
    EXPECT_EQ(said->title(), "Shared to WeChat Moments");
    EXPECT_EQ(said->message(), "Kept in " + kept.string());
    ASSERT_TRUE(uitap::TapText(host, "OK", 0.5));
    // Answering the notice leaves nothing over the screen; the panel does not come back.
    EXPECT_FALSE(host.app().topAlert());
}

TEST_F(SharePanelScreen, AShareThatCannotBeKeptSaysSo) {
    // The outbox's place is taken by a file.
    fs::create_directories(outbox.parent_path());
    // A stream makes no folders, so the parent had to be made first. With a plain file at this
    // path the outbox folder cannot be created and the share must fail.
    std::ofstream(outbox.string()) << "x";
    ASSERT_NO_FATAL_FAILURE(Present());
    ASSERT_TRUE(uitap::TapText(host, "QQ", 0.5));
    auto said = host.app().topAlert();
    ASSERT_TRUE(said);
    EXPECT_EQ(said->title(), "Not shared");
    EXPECT_TRUE(host.recorder().shares.empty());
}
