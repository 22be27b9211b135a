#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/share/SharePanel.h"
#include "platform/ui/TestHost.h"

namespace fs = std::filesystem;

TEST(SharePanel, WritesPictureAndTextIntoTheOutboxAndRecords) {
    ui::TestHost host;
    const fs::path outbox = fs::temp_directory_path() / ("kv_share_" + std::to_string(::getpid())) / "outbox";
    fs::remove_all(outbox.parent_path());
    const ui::Image img = ui::Image::create({4, 4}, 1);
    const std::string key = "000000000000000000000000";
    const std::string first = ui::SharePanel::present(outbox.string(), key, "Look", img, {"sina", "qq"});
    ASSERT_EQ(first, (outbox / "share-1.txt").string());
    EXPECT_TRUE(fs::exists(outbox / "share-1.png"));
    std::ifstream in(first);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Look\nsina\nqq\n");
    EXPECT_EQ(text.str().find(key), std::string::npos);  // the key is never stored
    EXPECT_EQ(host.recorder().shares, (std::vector<std::string>{"Look"}));
    // A second share keeps the first.
    EXPECT_EQ(ui::SharePanel::present(outbox.string(), key, "Again", img, {}), (outbox / "share-2.txt").string());
    // No key, or an outbox that cannot be made: nothing is shared.
    EXPECT_EQ(ui::SharePanel::present(outbox.string(), "", "x", img, {}), "");
    EXPECT_EQ(ui::SharePanel::present((outbox / "share-1.txt" / "sub").string(), key, "x", img, {}), "");
    EXPECT_EQ(host.recorder().shares.size(), 2u);
    fs::remove_all(outbox.parent_path());
}
