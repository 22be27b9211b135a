/*
 * Reads the asset list at KV_UI_ASSET_NAMES into kind and name pairs and lets the kind pick the
 * check: images load through the shared ImageStore, sounds need a known name and a WAV header,
 * pages need a file with content. Fonts and the string table are checked at fixed paths instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/ImageStore.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Strings.h"
#include "platform/ui/SystemSound.h"

using namespace ui;

namespace {

struct Name {
    std::string kind;
    std::string name;
};

// A list that cannot be opened comes back empty, which the caller must reject, or its loop would
// pass without checking anything.
std::vector<Name> listedNames() {
    std::vector<Name> out;
    std::ifstream in(KV_UI_ASSET_NAMES);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        Name n;
        f >> n.kind >> n.name;
        out.push_back(n);
    }
    return out;
}

bool fileExists(const std::string& p) {
    struct stat st;
    // A zero-byte file counts as absent.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

TEST(UiAssets, EveryListedNameResolvesToAGeneratedAsset) {
    const auto names = listedNames();
    ASSERT_FALSE(names.empty());
    for (const auto& n : names) {
        if (n.kind == "image") {
            EXPECT_TRUE(ImageStore::shared().has(n.name)) << n.name;
            const Image img = ImageStore::shared().image(n.name);
            EXPECT_EQ(img.scale(), 2.0) << n.name;
            // Something was drawn.
            bool inked = false;
            // Samples every second pixel of every second row and stops at the first with alpha
            // above 0.2.
            for (int y = 0; y < img.pixelHeight() && !inked; y += 2)
                for (int x = 0; x < img.pixelWidth() && !inked; x += 2) inked = img.pixel(x, y).a > 0.2;
            EXPECT_TRUE(inked) << n.name;
        } else if (n.kind == "sound") {
            EXPECT_TRUE(SystemSound::exists(n.name)) << n.name;
            std::ifstream wav(Resources::path("sounds/" + n.name + ".wav"), std::ios::binary);
            // Zero-filled, so a missing or short file fails the comparisons below; bytes 4 to 7,
            // the RIFF size, are not compared.
            char head[12] = {};
            wav.read(head, sizeof(head));
            EXPECT_EQ(std::string(head, 4), "RIFF") << n.name;
            EXPECT_EQ(std::string(head + 8, 4), "WAVE") << n.name;
        } else if (n.kind == "page") {
            EXPECT_TRUE(fileExists(Resources::path("pages/" + n.name))) << n.name;
        } else {
            ADD_FAILURE() << "unknown kind " << n.kind;
        }
    }
}

TEST(UiAssets, FontsAndTheStringTableAreThere) {
    EXPECT_TRUE(fileExists(Resources::path("fonts/DejaVuSans.ttf")));
    EXPECT_TRUE(fileExists(Resources::path("fonts/DejaVuSans-Bold.ttf")));
    Strings table;
    ASSERT_TRUE(table.load(Resources::path("strings.txt")));
    EXPECT_EQ(table.text("btn_sure"), "OK");
}
