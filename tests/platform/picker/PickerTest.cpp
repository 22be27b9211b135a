#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/picker/ImageCropperController.h"
#include "platform/picker/ImagePickerController.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/TestHost.h"

namespace {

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
    const auto dir = std::filesystem::temp_directory_path() / ("kv_picker_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(twoColours(40, 20).writePNG((dir / "b.png").string()));
    ASSERT_TRUE(twoColours(10, 10).writePNG((dir / "a.PNG").string()));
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
    ASSERT_EQ(picker->files().size(), 3u);
    EXPECT_TRUE(picker->pick(1));   // b.png
    EXPECT_FALSE(picker->pick(2));  // broken.png: nothing is answered
    EXPECT_FALSE(picker->pick(7));
    picker->cancel();
    EXPECT_EQ(picked, (std::vector<ui::Size>{{40, 20}}));
    EXPECT_EQ(cancels, 1);
    std::filesystem::remove_all(dir);
    P::setAlbumFolder("");
}

TEST(ImageCropper, ScaleIsLimitedAndTheFrameIsAlwaysCovered) {
    ui::ImageCropperController cropper(twoColours(480, 320), ui::Rect(0, 100, 320, 320), 3);
    cropper.setScale(10);
    EXPECT_EQ(cropper.scale(), 3);
    cropper.setScale(0.2);
    EXPECT_EQ(cropper.scale(), 1);
    // At scale 1 a 480 x 320 picture is 480 x 320 over the 320 frame: 80 of slack each way.
    cropper.moveBy(500, 500);
    EXPECT_EQ(cropper.offset(), ui::Point(80, 0));
    // Moved fully right, the frame shows the picture's first 320 points:
    // red up to 240, blue beyond.
    ui::Image out = cropper.croppedImage();
    ASSERT_EQ(out.size(), ui::Size(320, 320));
    const CImage px = out.toRGBA();
    for (uint32_t x : {5u, 230u}) EXPECT_GT(px.Row(160)[x * 4 + 0], 200) << x;
    EXPECT_GT(px.Row(160)[250 * 4 + 2], 200);
    EXPECT_GT(px.Row(160)[314 * 4 + 2], 200);
    std::optional<ui::Image> shown;
    cropper.onFinished = [&](const ui::Image& img) { shown = img; };
    cropper.done();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), ui::Size(320, 320));
}

TEST(ImageCropper, ABadLimitMeansNoZoom) {
    ui::ImageCropperController cropper(twoColours(100, 100), ui::Rect(0, 0, 50, 50), std::nan(""));
    cropper.setScale(2);
    EXPECT_EQ(cropper.scale(), 1);
    ui::ImageCropperController empty(ui::Image(), ui::Rect(0, 0, 50, 50), 3);
    EXPECT_TRUE(empty.croppedImage().isNull());
}
