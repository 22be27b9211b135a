/*
 * Checks that the picture picker lists a folder as its album and that the cropper keeps its
 * picture over a fixed frame. The plain tests call the controllers directly; those on the
 * PickerScreens fixture put a controller in a test host and reach it by taps, drags and pinches.
 * Answers come back through onPicked, onFinished and onCancel, which the tests catch in local
 * variables. The album folder is a static setting shared by the pickers, so a test sets it before
 * it makes a picker and sets it back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/picker/ImageCropperController.h"
#include "platform/picker/ImagePickerController.h"
#include "platform/picker/PickerBar.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/TestHost.h"

namespace {

// The hard edge at half the width lets one pixel's colour tell which part of the picture it came
// from. At scale 1 a point is a pixel, so a 480 wide picture changes colour at x = 240.
ui::Image twoColours(double w, double h) {
    // Left half red, right half blue.
    ui::Image img = ui::Image::create({w, h}, 1);
    ui::CairoCanvas c(img);
    c.setFillColor(ui::Color::rgb255(255, 0, 0));
    c.fillRect(ui::Rect(0, 0, w / 2, h));
    c.setFillColor(ui::Color::rgb255(0, 0, 255));
    c.fillRect(ui::Rect(w / 2, 0, w / 2, h));
    return img;
}

}  // namespace

TEST(ImagePicker, NoCameraAndTheAlbumIsTheFolder) {
    using P = ui::ImagePickerController;
    EXPECT_FALSE(P::isSourceTypeAvailable(P::SourceType::Camera));
    EXPECT_FALSE(P::isCameraDeviceAvailable(P::CameraDevice::Front));
    EXPECT_TRUE(P::availableMediaTypes(P::SourceType::Camera).empty());
    EXPECT_TRUE(P::isSourceTypeAvailable(P::SourceType::PhotoLibrary));

    ui::TestHost host;
    // The process id keeps two runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("kv_picker_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(twoColours(40, 20).writePNG((dir / "b.png").string()));
    // The capital extension must be listed too: it is one of the three files counted below.
    ASSERT_TRUE(twoColours(10, 10).writePNG((dir / "a.PNG").string()));
    // Listed by its name although it cannot be decoded, so the failure shows up in pick(), not in
    // files(). The text file beside it is left out of the list.
    std::ofstream(dir / "broken.png") << "not a picture";
    std::ofstream(dir / "notes.txt") << "text";
    P::setAlbumFolder(dir.string());
    auto picker = std::make_shared<P>();
    std::vector<ui::Size> picked;
    int cancels = 0;
    picker->onPicked = [&](const ui::Image& img) { picked.push_back(img.size()); };
    picker->onCancel = [&] { ++cancels; };
    host.setRoot(picker);
    host.render();
    // Fatal on a mismatch, because the indexes picked next rely on the order a.PNG, b.png,
    // broken.png.
    ASSERT_EQ(picker->files().size(), 3u);
    EXPECT_TRUE(picker->pick(1));   // b.png
    EXPECT_FALSE(picker->pick(2));  // broken.png: nothing is answered
    // An index past the end is refused with false, with no callback.
    EXPECT_FALSE(picker->pick(7));
    picker->cancel();
    // One size for three calls to pick(): the two that returned false did not reach onPicked.
    EXPECT_EQ(picked, (std::vector<ui::Size>{{40, 20}}));
    EXPECT_EQ(cancels, 1);
    std::filesystem::remove_all(dir);
    // The setting outlives this test, so it must not be left naming the folder just removed.
    P::setAlbumFolder("");
}

TEST(ImageCropper, ScaleIsLimitedAndTheFrameIsAlwaysCovered) {
    ui::ImageCropperController cropper(twoColours(480, 320), ui::Rect(0, 100, 320, 320), 3);
    cropper.setScale(10);
    // The limit given to the constructor is the ceiling, so 10 becomes 3. The floor is 1, where
    // the 320 high picture just fills the 320 high frame; 0.2 would uncover it.
    EXPECT_EQ(cropper.scale(), 3);
    cropper.setScale(0.2);
    EXPECT_EQ(cropper.scale(), 1);
    // At scale 1 a 480 x 320 picture is 480 x 320 over the 320 frame: 80 of slack each way.
    cropper.moveBy(500, 500);
    // Sideways the slack is (480 - 320) / 2 = 80, and up and down it is (320 - 320) / 2 = 0, so a
    // move of 500 each way ends at (80, 0).
    EXPECT_EQ(cropper.offset(), ui::Point(80, 0));
    // Moved fully right, the frame shows the picture's first 320 points:
    // red up to 240, blue beyond.
    ui::Image out = cropper.croppedImage();
    ASSERT_EQ(out.size(), ui::Size(320, 320));
    const CImage px = out.toRGBA();
    // Four bytes a pixel in the order red, green, blue, alpha: + 0 reads red and + 2 blue. Columns
    // 5 and 230 lie before the edge at 240, columns 250 and 314 after it.
    for (uint32_t x : {5u, 230u}) EXPECT_GT(px.Row(160)[x * 4 + 0], 200) << x;
    EXPECT_GT(px.Row(160)[250 * 4 + 2], 200);
    EXPECT_GT(px.Row(160)[314 * 4 + 2], 200);
    // Stays empty unless onFinished runs, which tells a missing answer from an answer with an
    // empty picture.
    std::optional<ui::Image> shown;
    cropper.onFinished = [&](const ui::Image& img) { shown = img; };
    cropper.done();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), ui::Size(320, 320));
}

TEST(ImageCropper, ABadLimitMeansNoZoom) {
    // NaN compares false with every number, so an ordinary clamp against it would not hold. The
    // limit then counts as 1 and setScale(2) changes nothing.
    ui::ImageCropperController cropper(twoColours(100, 100), ui::Rect(0, 0, 50, 50), std::nan(""));
    cropper.setScale(2);
    EXPECT_EQ(cropper.scale(), 1);
    // With no picture to cut from, the crop is a null image, not a blank one of the frame's size.
    ui::ImageCropperController empty(ui::Image(), ui::Rect(0, 0, 50, 50), 3);
    EXPECT_TRUE(empty.croppedImage().isNull());
}

namespace {

// The centres of the bar's buttons: under the status bar, at each end.
const ui::Point kLeftButton{40, 42};
const ui::Point kRightButton{280, 42};

// Gives each test an album folder of its own, named by process and test. It is emptied before use
// and set as the album before the test body makes its picker.
struct PickerScreens : ::testing::Test {
    ui::TestHost host;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kv_picker_" + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ui::ImagePickerController::setAlbumFolder(dir.string());
    }
    void TearDown() override {
        ui::ImagePickerController::setAlbumFolder("");
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(PickerScreens, AnEmptyAlbumSaysSoAndCancelAnswersATap) {
    auto picker = std::make_shared<ui::ImagePickerController>();
    int cancels = 0;
    picker->onCancel = [&] { ++cancels; };
    host.setRoot(picker);
    host.render();
    ASSERT_TRUE(picker->files().empty());
    ASSERT_TRUE(picker->emptyLabel());
    EXPECT_FALSE(picker->emptyLabel()->hidden());
    EXPECT_NE(picker->emptyLabel()->text().find("No pictures"), std::string::npos);
    EXPECT_NE(picker->emptyLabel()->text().find(dir.string()), std::string::npos);
    // The folder's name varies: the picture shows a fixed one.
    picker->emptyLabel()->setText("No pictures\n\nPNG pictures in /home/driver/Pictures show here.");
    std::string why;
    EXPECT_TRUE(host.matchesReference("picker_empty_album", &why)) << why;
    // The right button cancels here; on the cropper the left one cancels and the right one
    // finishes.
    host.tap(kRightButton);
    EXPECT_EQ(cancels, 1);
}

TEST_F(PickerScreens, APictureIsPickedByATapOnItsRow) {
    ASSERT_TRUE(twoColours(40, 20).writePNG((dir / "a.png").string()));
    auto picker = std::make_shared<ui::ImagePickerController>();
    std::vector<ui::Size> picked;
    picker->onPicked = [&](const ui::Image& img) { picked.push_back(img.size()); };
    host.setRoot(picker);
    host.render();
    EXPECT_TRUE(picker->emptyLabel()->hidden());
    // Twenty points below the bar falls in the first row, the one file in the album.
    host.tap({160, ui::PickerBar::kHeight + 20});
    EXPECT_EQ(picked, (std::vector<ui::Size>{{40, 20}}));
}

TEST_F(PickerScreens, TheCropperMovesByDragZoomsByPinchWithinItsLimitsAndAnswersItsButtons) {
    auto cropper = std::make_shared<ui::ImageCropperController>(twoColours(480, 320), ui::Rect(0, 100, 320, 320), 3);
    int cancels = 0;
    std::vector<ui::Size> done;
    cropper->onCancel = [&] { ++cancels; };
    cropper->onFinished = [&](const ui::Image& img) { done.push_back(img.size()); };
    host.setRoot(cropper);
    host.render();
    // One finger: the picture follows, but never uncovers the frame.
    host.drag({160, 260}, {200, 270});
    // The finger went 40 right and 10 down; with no slack up and down the 10 is dropped.
    EXPECT_EQ(cropper->offset(), ui::Point(40, 0));
    host.drag({160, 260}, {400, 260});
    // 40 + 240 would be 280, so the offset stops at the slack of 80.
    EXPECT_EQ(cropper->offset(), ui::Point(80, 0));
    // Two fingers: twice as far apart, twice the size; never past the limit
    // nor below the frame.
    host.pinch({160, 260}, 60, 120);
    // 120 / 60 = 2 times the scale of 1. The later pinches multiply the scale reached so far: 2 x
    // 400 / 40 = 20 is held at 3, and 3 x 20 / 300 = 0.2 is held at 1.
    EXPECT_NEAR(cropper->scale(), 2, 1e-9);
    host.pinch({160, 260}, 40, 400);
    EXPECT_NEAR(cropper->scale(), 3, 1e-9);
    host.pinch({160, 260}, 300, 20);
    EXPECT_NEAR(cropper->scale(), 1, 1e-9);
    // Leaves the scale at 1.5 for the reference picture, between both limits.
    host.pinch({160, 260}, 100, 150);
    std::string why;
    EXPECT_TRUE(host.matchesReference("picture_cropper", &why)) << why;
    host.tap(kLeftButton);
    EXPECT_EQ(cancels, 1);
    host.tap(kRightButton);
    // The result has the frame's size even when the picture is zoomed.
    EXPECT_EQ(done, (std::vector<ui::Size>{{320, 320}}));
}
