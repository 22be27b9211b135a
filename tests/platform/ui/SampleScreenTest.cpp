/*
 * Drives the sample screen through a test host: taps and renders go in, and the tests check the
 * fields the controller recorded, the alerts shown and the reference pictures. SetUp loads the
 * strings and registers the scene before it instantiates the controller, since both are needed by
 * then. The string table is shared by the whole process, so TearDown empties it for the next test.
 */
#include <gtest/gtest.h>

#include "SampleScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"

using namespace ui;

namespace {
struct SampleScreen : ::testing::Test {
    TestHost host;  // 320 x 568 at scale 2
    std::shared_ptr<SampleViewController> sample;
    std::shared_ptr<NavigationController> nav;
    void SetUp() override {
        loadSampleStrings();
        registerSampleScenes();
        sample = Scenes::shared().instantiateAs<SampleViewController>("sample", "SampleViewController");
        // A fatal failure here also makes googletest skip the test body, so the tests can use
        // sample without checking it.
        ASSERT_NE(sample, nullptr);
        nav = std::make_shared<NavigationController>(sample);
        host.setRoot(nav);
    }
    void TearDown() override { Strings::shared().clear(); }
};
}  // namespace

TEST_F(SampleScreen, MadeThroughScenesWithItsOutlets) {
    EXPECT_EQ(sample->sceneIdentifier(), "SampleViewController");
    EXPECT_EQ(sample->titleLabel->text(), "Sample");
    EXPECT_EQ(sample->table->numberOfRows(0), 12);
    EXPECT_EQ(sample->table->visibleIndexPaths().size(), 10u);  // 410 points of 44-point rows
    EXPECT_EQ(Scenes::shared().instantiate("sample", "NoSuchController"), nullptr);
}

TEST_F(SampleScreen, RendersAsItsReviewedReference) {
    const Image& img = host.render();
    // 320 x 568 points at scale 2.
    EXPECT_EQ(img.pixelWidth(), 640);
    EXPECT_EQ(img.pixelHeight(), 1136);
    std::string why;
    EXPECT_TRUE(host.matchesReference("sample_screen", &why)) << why;
}

TEST_F(SampleScreen, ButtonShowsTheAlertAndItsAnswerComesBack) {
    // The middle of the alert button, which spans x 20 to 300 and y 496 to 540.
    host.tap({160, 518});
    ASSERT_EQ(host.recorder().alerts.size(), 1u);
    EXPECT_EQ(host.recorder().alerts[0].title, "Delete this board?");
    EXPECT_EQ(host.recorder().alerts[0].buttons, (std::vector<std::string>{"Cancel", "OK"}));
    std::string why;
    EXPECT_TRUE(host.matchesReference("sample_screen_alert", &why)) << why;
    // While the alert shows, the table under it gets no touch.
    host.tap({160, 100});
    EXPECT_TRUE(sample->selectedRows.empty());
    EXPECT_TRUE(host.answerAlert(1));
    EXPECT_EQ(sample->alertAnswers, (std::vector<int>{1}));
    // The table starts at y 64, so this lands 108 points into it, in row 2 (88 to 132).
    host.tap({160, 64 + 44 * 2 + 20});
    EXPECT_EQ(sample->selectedRows, (std::vector<int>{2}));
    host.tap({22, 42});
    EXPECT_EQ(sample->backTaps, 1);
}

TEST_F(SampleScreen, ReferenceComparisonCatchesAChange) {
    sample->titleLabel->setText("Changed title");
    sample->alertButton->setBackgroundColor(Color::rgb(1, 0, 0));
    std::string why;
    EXPECT_FALSE(host.matchesReference("sample_screen", &why));
    // The reason must speak of pixels, so a comparison that fails for another cause does not pass
    // the test.
    EXPECT_NE(why.find("pixels differ"), std::string::npos) << why;
}
