/*
 * Checks the drawing layer below the controls: affine transforms, the Cairo canvas, colours and
 * images. The transform tests map known points and compare them with positions worked out by hand,
 * and one runs the same calls through CairoCanvas and RecordingCanvas to show that both compose
 * alike. The canvas tests paint into small images and read single pixels back, so points have to
 * be multiplied by the image's scale first. The image tests write PNG files to the temporary
 * folder and compare what is loaded again.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>

#include "platform/ui/Affine.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecordingCanvas.h"

using namespace ui;

namespace {

// The tolerance has to cover the shortened values of pi used here: an error of about 5e-8 radians
// over 50 points moves a point by less than 3e-6.
void expectPoint(Point actual, Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
}

// The meter view's quarter turn: about C, built as translate(C), rotate,
// scale, translate(-C), so that a point is moved by -C, scaled, turned and moved back.
Affine quarterTurn(double w, double h, bool minus) {
    // The turn by -90 uses the middle of the pixel indices, (49.5, 24.5) for 100 x 50, and the
    // turn by +90 the middle of the area, (50, 25).
    const Point c = minus ? Point{(w - 1) / 2, (h - 1) / 2} : Point{w / 2, h / 2};
    // Shrinks the longer side to the length of the shorter: 100 x 50 gives sx 0.5 and sy 1, 50 x
    // 100 the reverse.
    const double sx = w > h ? h / w : 1, sy = w > h ? 1 : w / h;
    return Affine::translation(c.x, c.y).rotated(minus ? -1.5707963 : 1.5707963).scaled(sx, sy).translated(-c.x, -c.y);
}

// x' = w - x with y unchanged: at width 100, x 10 goes to 90.
Affine mirror(double w) { return {-1, 0, 0, 1, w, 0}; }

// Takes a position in points and looks up the pixel that covers it. The threshold of one half
// passes over faint edge pixels from antialiasing.
bool inked(const Image& img, double x, double y) { return img.pixel(int(x * img.scale()), int(y * img.scale())).a > 0.5; }

}  // namespace

TEST(Transforms, QuarterTurnsMapTestPointsInTheMeterViewOrder) {
    // 100 x 50 view: -90 about (49.5, 24.5), +90 about (50, 25), x scaled by h/w.
    const Affine minus = quarterTurn(100, 50, true);
    expectPoint(minus.apply({99.5, 24.5}), {49.5, -0.5}, "right middle turns up");
    expectPoint(minus.apply({49.5, 49.5}), {74.5, 24.5}, "bottom middle turns right");
    expectPoint(minus.apply({49.5, 24.5}), {49.5, 24.5}, "centre stays");
    const Affine plus = quarterTurn(100, 50, false);
    // Traced: (100, 25) less the centre is (50, 0), scaled (25, 0), turned (0, 25), and moved back
    // (50, 50). With y pointing down, a positive angle turns right towards the bottom.
    expectPoint(plus.apply({100, 25}), {50, 50}, "right middle turns down");
    // A tall view scales y by w/h instead.
    expectPoint(quarterTurn(50, 100, false).apply({25, 100}), {0, 50}, "bottom middle of a tall view");
}

TEST(Transforms, HeadUpModesMirrorAfterTheTurn) {
    const double w = 100, h = 50;
    // Mode 1: T, then x' = w - x.
    const Affine mode1 = Affine::concat(Affine::identity(), mirror(w));
    expectPoint(mode1.apply({10, 5}), {90, 5}, "mode 1");
    // Mode 2: half a turn about the centre, then T, then the mirror: a vertical flip.
    const Affine half = Affine::translation(w / 2, h / 2).rotated(3.1415926).translated(-w / 2, -h / 2);
    const Affine mode2 = Affine::concat(Affine::concat(half, Affine::identity()), mirror(w));
    // The half turn takes (10, 5) to (90, 45), and the mirror then takes x back to 10.
    expectPoint(mode2.apply({10, 5}), {10, 45}, "mode 2");
    // The order matters: turn then mirror differs from mirror then turn when T is a quarter turn.
    const Affine t = quarterTurn(w, h, false);
    const Point a = Affine::concat(t, mirror(w)).apply({10, 5});
    const Point b = Affine::concat(mirror(w), t).apply({10, 5});
    // Turn then mirror sends (10, 5) to (30, 5), mirror then turn sends it to (70, 45). The check
    // fails only if both coordinates agree.
    EXPECT_FALSE(std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6);
}

TEST(Transforms, PointerTurnLaysTheLeftPointingNeedleOnTheDialAngle) {
    const Point c{100, 100};
    const double len = 40;
    struct Case {
        int angle;
        Point tip;
    } cases[] = {{180, {60, 100}}, {90, {100, 60}}, {0, {140, 100}}, {270, {100, 140}}};
    for (const auto& k : cases) {
        RecordingCanvas rc;
        // The needle is drawn pointing left, which is 180 on the dial, so it is turned by 180 less
        // the angle. For 90 that is a quarter turn, which brings the tip from (60, 100) to (100,
        // 60), the top.
        rc.concat(Affine::translation(c.x, c.y).rotated((180 - k.angle) * M_PI / 180).translated(-c.x, -c.y));
        rc.moveTo(c.x, c.y);
        rc.lineTo(c.x - len, c.y);
        const auto lines = rc.opsNamed("lineTo");
        ASSERT_EQ(lines.size(), 1u);
        // device holds the point after the transform, which is where the tip lands on the canvas.
        expectPoint(lines[0].device[0], k.tip, "tip");
    }
}

TEST(Transforms, CairoCanvasComposesConcatTheWayRecordingCanvasDoes) {
    Image img = Image::create({100, 50}, 2);
    CairoCanvas cc(img);
    RecordingCanvas rc;
    const Affine t = quarterTurn(100, 50, true);
    // Both canvases get the same three calls through the Canvas interface, so a difference can
    // come only from how each one combines them.
    for (Canvas* c : {static_cast<Canvas*>(&cc), static_cast<Canvas*>(&rc)}) {
        c->translate(3, 4);
        c->concat(t);
        c->scale(1.5, 1);
    }
    const Point p{12, 34};
    const Point viaCairo = cc.transform().apply(p);
    const Point viaRecorder = rc.transform().apply(p);
    // The cairo matrix carries the image scale of 2 as well.
    expectPoint(viaCairo, {viaRecorder.x * 2, viaRecorder.y * 2}, "same composition");
}

TEST(Colors, SkinColoursReadAsBlueGreenRed) {
    // The lowest byte is red and the highest of the three is blue, the reverse of the usual RRGGBB
    // order.
    EXPECT_EQ(Color::fromBGR(0x0000FF), Color::rgb(1, 0, 0));
    EXPECT_EQ(Color::fromBGR(0xFF0000), Color::rgb(0, 0, 1));
    EXPECT_EQ(Color::fromBGR(0x00FF00), Color::rgb(0, 1, 0));
    EXPECT_EQ(Color::rgb255(102, 202, 217), Color::accent());

    // Painting and reading back also covers the channel order in the image memory, which comparing
    // Color values does not.
    Image img = Image::create({4, 4}, 1);
    CairoCanvas c(img);
    c.setFillColor(Color::fromBGR(0x0000FF));
    c.fillRect(Rect(0, 0, 4, 4));
    const Color px = img.pixel(1, 1);
    EXPECT_DOUBLE_EQ(px.r, 1.0);
    EXPECT_DOUBLE_EQ(px.g, 0.0);
    EXPECT_DOUBLE_EQ(px.b, 0.0);
}

TEST(CairoCanvasGuard, ValuesThatAreNotFiniteNeverReachCairo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Image img = Image::create({20, 20}, 2);
    CairoCanvas c(img);
    c.translate(nan, 0);
    c.scale(0, 0);
    c.scale(inf, 1);
    c.rotate(nan);
    // The determinant is 1 * 4 - 2 * 2 = 0, so the matrix flattens the plane and has no inverse,
    // although its numbers are finite.
    c.concat(Affine{1, 2, 2, 4, 0, 0});  // cannot be inverted
    c.setLineWidth(nan);
    c.setLineDash(0, {-1, 2});
    c.beginPath();
    c.moveTo(nan, 1);
    c.lineTo(1, inf);
    c.arc(nan, 5, 3, 0, 1, false);
    c.curveTo(0, 0, 1, 1, nan, 2);
    c.addRect(Rect(0, 0, inf, 4));
    c.addEllipse(Rect(nan, 0, 4, 4));
    c.strokePath();
    c.drawText("x", Rect(nan, 0, 10, 10), TextStyle{});
    c.drawLinearGradient({0, 0}, {nan, 0}, {{0, Color::white()}, {1, Color::black()}});
    // An error in a cairo context is permanent and turns its later drawing calls into no-ops, so
    // one bad value getting through would show here.
    EXPECT_TRUE(c.ok());
    EXPECT_GE(c.droppedCalls(), 14);

    // The context still draws, where it should.
    c.setFillColor(Color::rgb(0, 0, 1));
    c.fillRect(Rect(5, 5, 10, 10));
    EXPECT_TRUE(c.ok());
    // Pixel (20, 20) is point (10, 10) at scale 2, inside the square from 5 to 15. Finding it blue
    // shows that the dropped transforms left the matrix as it was; pixel (4, 4) is point (2, 2),
    // outside.
    EXPECT_EQ(img.pixel(20, 20), Color::rgb(0, 0, 1));
    EXPECT_EQ(img.pixel(4, 4).a, 0.0);

    // Without the guard, one of those calls is enough to stop a context.
    cairo_t* raw = cairo_create(img.surface());
    cairo_scale(raw, 0, 0);
    EXPECT_NE(cairo_status(raw), CAIRO_STATUS_SUCCESS);
    cairo_destroy(raw);
}

TEST(CairoCanvasArcs, DirectionFlagChoosesTheWayRound) {
    // A quarter from angle 0 to pi/2: by increasing angle it passes the lower
    // right (y down); the other way it goes round through the top.
    for (bool clockwise : {false, true}) {
        Image img = Image::create({100, 100}, 1);
        CairoCanvas c(img);
        c.setStrokeColor(Color::black());
        c.setLineWidth(4);
        c.beginPath();
        c.arc(50, 50, 40, 0, M_PI / 2, clockwise);
        c.strokePath();
        // At 45 degrees a point on the circle is 40 / sqrt(2), about 28.3, from the centre on both
        // axes. The stroke reaches 2 points to either side, which covers the rounding to a whole
        // pixel.
        const double d = 40 / std::sqrt(2.0);
        EXPECT_EQ(inked(img, 50 + d, 50 + d), !clockwise) << "lower right, clockwise=" << clockwise;
        EXPECT_EQ(inked(img, 50 + d, 50 - d), clockwise) << "upper right";
        EXPECT_EQ(inked(img, 50, 10), clockwise) << "top";
    }
}

TEST(CairoCanvasLayers, AlphaOfALayerAppliesOnceToWhatOverlaps) {
    Image img = Image::create({10, 10}, 1);
    CairoCanvas c(img);
    // Both fills are opaque inside the layer, and the one half is applied when the layer ends.
    // Applied to each fill, it would give 0.75 where they overlap.
    c.beginLayer(0.5);
    c.setFillColor(Color::rgb(1, 0, 0));
    c.fillRect(Rect(0, 0, 10, 10));
    c.fillRect(Rect(0, 0, 5, 5));  // overlaps: still one half
    c.endLayer();
    EXPECT_NEAR(img.pixel(2, 2).a, 0.5, 0.01);
    EXPECT_NEAR(img.pixel(7, 7).a, 0.5, 0.01);
    EXPECT_TRUE(c.ok());
}

TEST(Images, PngRoundTripScaleAndCrop) {
    Image img = Image::create({10, 6}, 2);
    {
        // The inner block ends the canvas before the image is read or written.
        CairoCanvas c(img);
        c.setFillColor(Color::rgb(0, 1, 0));
        c.fillRect(Rect(0, 0, 5, 6));
    }
    EXPECT_EQ(img.pixelWidth(), 20);
    EXPECT_EQ(img.size(), (Size{10, 6}));
    const std::string path = ::testing::TempDir() + "/kv_ui_image.png";
    ASSERT_TRUE(img.writePNG(path));
    // The scale is given again on loading: 20 x 12 pixels at 2 make the 10 x 6 points compared
    // below.
    Image back = Image::fromPNG(path, 2);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), img.size());
    EXPECT_EQ(back.pixel(2, 2), Color::rgb(0, 1, 0));
    Image right = back.cropped(Rect(5, 0, 5, 6));
    // The right half is 5 points wide, so 10 pixels, and it was not painted, hence the clear
    // pixel.
    EXPECT_EQ(right.pixelWidth(), 10);
    EXPECT_EQ(right.pixel(3, 3).a, 0.0);
    Image big = back.scaledTo({20, 12});
    // Scaling keeps the factor of 2, so 20 points become 40 pixels; pixel (5, 5) is still in the
    // green left half.
    EXPECT_EQ(big.pixelWidth(), 40);
    EXPECT_EQ(big.pixel(5, 5), Color::rgb(0, 1, 0));
    // A file that cannot be opened gives a null image, which the caller has to test for.
    EXPECT_TRUE(Image::fromPNG(::testing::TempDir() + "/no_such_picture.png").isNull());
}

// The shared decoder and encoder keep Cairo's premultiplied pixels byte for
// byte, both for files Cairo wrote (the reference pictures) and our own.
TEST(Images, TranslucentPixelsSurviveTheSharedCodec) {
    Image img = Image::create({7, 5}, 1);
    {
        CairoCanvas c(img);
        // PNG stores colours without alpha multiplied in, while Cairo keeps them multiplied.
        // Partial alphas such as 0.37 need rounding both ways, which opaque colours would not
        // show.
        c.setFillColor(Color{0.8, 0.3, 0.1, 0.37});
        c.fillRect(Rect(0, 0, 7, 5));
        c.setFillColor(Color{0.1, 0.9, 0.6, 0.71});
        c.fillRect(Rect(2, 1, 3, 3));
    }
    auto bytes = [](const Image& i) {
        // Cairo may still hold drawing back, so the surface is flushed before its memory is read.
        // The bytes are copied, which lets the helper take images that are gone after the
        // comparison.
        cairo_surface_flush(i.surface());
        const unsigned char* d = cairo_image_surface_get_data(i.surface());
        return std::vector<unsigned char>(d, d + cairo_image_surface_get_stride(i.surface()) * i.pixelHeight());
    };
    const std::string ours = ::testing::TempDir() + "/kv_ui_codec_ours.png";
    const std::string cairos = ::testing::TempDir() + "/kv_ui_codec_cairo.png";
    ASSERT_TRUE(img.writePNG(ours));
    ASSERT_EQ(cairo_surface_write_to_png(img.surface(), cairos.c_str()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(bytes(Image::fromPNG(ours)), bytes(img));
    EXPECT_EQ(bytes(Image::fromPNG(cairos)), bytes(img));
    // The other direction: Cairo's own reader opens the file that writePNG made. The surface
    // belongs to the test, which releases it after the comparison.
    cairo_surface_t* back = cairo_image_surface_create_from_png(ours.c_str());
    EXPECT_EQ(bytes(Image::fromSurface(back, 1)), bytes(img));
    cairo_surface_destroy(back);
}
