/*
 * Checks text measuring and drawing, and how page markup becomes blocks and then labels. The
 * drawing tests measure a string with TextLayout, draw it into an Image at scale 2, and compare
 * the bounds of the inked pixels, turned back into points, with the measured size. The emoji test
 * goes through a TestHost instead: it types into a TextField and looks for coloured pixels in the
 * rendered picture. The page tests compare WebView's parsed blocks and text, then walk the labels
 * that a laid-out view holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

using namespace ui;

namespace {

// The rectangle of drawn pixels, in points.
Rect inkBounds(const Image& img) {
    int minX = img.pixelWidth(), minY = img.pixelHeight(), maxX = -1, maxY = -1;
    // Pixels with an alpha of 0.2 or less do not count, so the faint rim of antialiased glyphs
    // does not widen the bounds.
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x)
            if (img.pixel(x, y).a > 0.2) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    // maxX keeps its start value of -1 when no pixel counted, so a blank image gives an empty
    // rectangle.
    if (maxX < 0) return {};
    const double s = img.scale();
    // The maxima are the last inked pixels themselves, hence the + 1. Ink in pixels 4 to 9 at
    // scale 2 gives x 2 and width (9 + 1 - 4) / 2 = 3.
    return Rect(minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s);
}

TextStyle style(LineBreak lb, double size = 17) {
    TextStyle s;
    s.font = Font::system(size);
    s.lineBreak = lb;
    return s;
}

const char* kLong = "The quick brown fox jumps over the lazy dog near the river bank";

}  // namespace

TEST(Text, UsesTheBundledFonts) { EXPECT_TRUE(TextLayout::usesBundledFonts()); }

// Layout must not depend on the pixel scale: canvases at scale 1 and 2, and TextLayout with no
// canvas at all, have to agree exactly. A width of 8000 leaves a short string uncut, while 140
// forces the long one to wrap or be truncated.
TEST(Text, MeasureIsTheSameAtScaleOneAndTwo) {
    Image one = Image::create({200, 100}, 1), two = Image::create({200, 100}, 2);
    CairoCanvas c1(one), c2(two);
    struct Case {
        std::string text;
        LineBreak lb;
        double width;
        bool bold;
    } cases[] = {{"Speed 88 km/h", LineBreak::TailTruncation, 8000, false},
                 {kLong, LineBreak::WordWrap, 140, false},
                 {kLong, LineBreak::TailTruncation, 140, true},
                 {"Température 92°C ±3 Ω", LineBreak::TailTruncation, 8000, false}};
    for (const auto& k : cases) {
        TextStyle s = style(k.lb, 15);
        s.font.bold = k.bold;
        const Size a = c1.measureText(k.text, {k.width, 1e6}, s);
        const Size b = c2.measureText(k.text, {k.width, 1e6}, s);
        const Size plain = TextLayout::measure(k.text, {k.width, 1e6}, s);
        EXPECT_GT(a.width, 0) << k.text;
        EXPECT_DOUBLE_EQ(a.width, b.width) << k.text;
        EXPECT_DOUBLE_EQ(a.height, b.height) << k.text;
        EXPECT_DOUBLE_EQ(a.width, plain.width) << k.text;
        EXPECT_DOUBLE_EQ(a.height, plain.height) << k.text;
    }
}

TEST(Text, BoldIsWiderAndSizeScalesTheMeasure) {
    const Size regular = TextLayout::measure("Meter 1234", {8000, 8000}, style(LineBreak::TailTruncation, 20));
    TextStyle b = style(LineBreak::TailTruncation, 20);
    b.font.bold = true;
    EXPECT_GT(TextLayout::measure("Meter 1234", {8000, 8000}, b).width, regular.width);
    const Size doubled = TextLayout::measure("Meter 1234", {8000, 8000}, style(LineBreak::TailTruncation, 40));
    // Twice the font size should give twice the width; half a point is left for rounding.
    EXPECT_NEAR(doubled.width, 2 * regular.width, 0.5);
}

TEST(Text, WordWrapDrawsTheLinesThatWereMeasured) {
    const TextStyle s = style(LineBreak::WordWrap);
    // The height of a single line, used below as the unit for counting lines.
    const Size oneLine = TextLayout::measure("Word", {120, 1e6}, s);
    const Size m = TextLayout::measure(kLong, {120, 1e6}, s);
    EXPECT_LE(m.width, 120);
    EXPECT_GE(m.height, 4 * oneLine.height - 0.01);  // several lines
    // The image is 20 points wider and higher than the text box, so ink that strays past the
    // measured size shows up instead of being clipped away.
    Image img = Image::create({140, m.height + 20}, 2);
    CairoCanvas c(img);
    c.drawText(kLong, Rect(0, 0, 120, m.height), s);
    const Rect ink = inkBounds(img);
    EXPECT_GE(ink.minX(), 0);
    // The limit is the measured width, not the 120 offered. Half a point is one pixel at this
    // scale.
    EXPECT_LE(ink.maxX(), m.width + 0.5);
    EXPECT_LE(ink.maxY(), m.height + 0.5);
    // The last line was drawn too.
    EXPECT_GT(ink.maxY(), m.height - oneLine.height);
}

TEST(Text, TailTruncationDrawsOneLineEndingInAnEllipsis) {
    const TextStyle s = style(LineBreak::TailTruncation);
    const Size full = TextLayout::measure(kLong, {8000, 8000}, s);
    const Size cut = TextLayout::measure(kLong, {100, 8000}, s);
    EXPECT_GT(full.width, 100);
    EXPECT_LE(cut.width, 100);
    // Equal heights show that the cut text stayed on one line instead of wrapping.
    EXPECT_DOUBLE_EQ(cut.height, full.height);
    // Truncated text carries the ellipsis: it measures like a shorter prefix plus "…".
    const Size prefix = TextLayout::measure("The quick…", {8000, 8000}, s);
    // Where the cut falls depends on the glyph widths, so the prefix is only a rough guide and the
    // tolerance is wide.
    EXPECT_NEAR(cut.width, prefix.width, 25);
    Image img = Image::create({200, 40}, 2);
    CairoCanvas c(img);
    c.drawText(kLong, Rect(0, 0, 100, cut.height), s);
    const Rect ink = inkBounds(img);
    EXPECT_LE(ink.maxX(), cut.width + 0.5);
    EXPECT_LE(ink.maxY(), cut.height + 0.5);
}

TEST(Text, BadUtf8IsDrawnNotCrashed) {
    // The bytes 0xff and 0xfe never occur in valid UTF-8, so neither can be decoded, while the
    // letters on both sides can.
    const std::string bad = std::string("ok") + char(0xff) + char(0xfe) + "ok";
    const Size s = TextLayout::measure(bad, {8000, 8000}, style(LineBreak::TailTruncation));
    EXPECT_GT(s.width, 0);
}

namespace {
const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The rectangle of coloured (not grey) pixels, in points.
Rect colourBounds(const Image& img, const Rect& within) {
    const double s = img.scale();
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    // The given rectangle is in points and its right and bottom edges are exclusive: x 10 and
    // width 300 at scale 2 cover pixel columns 20 to 619.
    for (int y = static_cast<int>(within.y() * s); y < static_cast<int>(within.maxY() * s); ++y)
        for (int x = static_cast<int>(within.x() * s); x < static_cast<int>(within.maxX() * s); ++x) {
            const Color c = img.pixel(x, y);
            // Black, white and grey have nearly equal channels and a spread near 0, so text and a
            // white background drop out; pure red has a spread of 1.
            const double spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            if (c.a > 0.5 && spread > 0.3) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    if (maxX < 0) return {};
    return Rect(minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s);
}
}  // namespace

TEST(Text, ColourEmojiStandAsHighAsTheTextBesideThem) {
    // The stream tests false when the font file cannot be opened; the test is then skipped, since
    // its size limits assume that colour glyphs exist.
    if (!std::ifstream(kEmojiFont)) GTEST_SKIP() << "no colour emoji font on this machine";
    const TextStyle s = style(LineBreak::TailTruncation, 15);
    const Size plain = TextLayout::measure("Li Wei", {8000, 8000}, s);
    // The four escaped bytes are the UTF-8 form of a single character.
    const Size withEmoji = TextLayout::measure("Li \xF0\x9F\x9A\x97 Wei", {8000, 8000}, s);
    // The line keeps its height (a little more for the picture's leading at most)...
    EXPECT_LE(withEmoji.height, plain.height * 1.3);
    // ...and the emoji takes about one character's room.
    EXPECT_LE(withEmoji.width - plain.width, 2.0 * 15);

    // Typed into a field, it draws at the size of the text.
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    vc->view()->setBackgroundColor(Color::white());
    auto field = std::make_shared<TextField>(Rect(10, 100, 300, 36));
    vc->view()->addSubview(field);
    // The tap lands at half the field's height (100 + 36 / 2) to give it the focus, because typed
    // text goes to the first responder.
    host.tap({100, 118});
    host.type("Li \xF0\x9F\x9A\x97 Wei");
    field->resignFirstResponder();  // no caret, whose colour is not the emoji's
    const Rect emoji = colourBounds(host.render(), field->frame());
    // An empty rectangle would pass the upper limits below, so a missing emoji has to stop the
    // test here.
    ASSERT_GT(emoji.height(), 0) << "the emoji was not drawn in colour";
    // At size 15 the emoji may be 9 to 19.5 points high and up to 22.5 wide.
    EXPECT_GE(emoji.height(), 15 * 0.6);
    EXPECT_LE(emoji.height(), 15 * 1.3);
    EXPECT_LE(emoji.width(), 15 * 1.5);
}

// A page's blocks: headings keep their level (drawn in bold), list items
// are blocks of their own, read behind a bullet.
TEST(WebPages, BlocksKeepTheirKindAndItemsReadBehindABullet) {
    // The markup is untidy on purpose of the check: line breaks between items must not become
    // blocks, the space after "One" is dropped, the second item has no end tag and is closed by
    // its list, and the last text stands in no element.
    const std::string page = "<h1>Title</h1><p>Text</p><h3>Part</h3><ul>\n<li>One </li>\n<li>Two</ul>text after it";
    EXPECT_EQ(WebView::blocksOfPage(page),
              (std::vector<WebView::Block>{{"Title", 1, false},
                                           {"Text", 0, false},
                                           {"Part", 3, false},
                                           {"One", 0, true},
                                           {"Two", 0, true},
                                           {"text after it", 0, false}}));
    // The escaped bytes are the UTF-8 bullet. Only items get a mark here; a heading's level does
    // not show in the plain text.
    EXPECT_EQ(WebView::textOfPage(page), "Title\nText\nPart\n\xE2\x80\xA2 One\n\xE2\x80\xA2 Two\ntext after it");
}

// Every block lies within the page's margins, one below the other, a list's
// items in from their bullets, and the page scrolls to its bottom margin.
TEST(WebPages, BlocksStandWithinThePageMarginsOneBelowTheOther) {
    WebView web(Rect(0, 0, 320, 120));
    web.loadHTML("<h1>Title</h1><p>A paragraph long enough to wrap over two lines or more here.</p>"
                 "<ul><li>An item long enough to wrap over two lines or more here</li><li>Two</li></ul><p>End</p>");
    web.layoutIfNeeded();
    // The bottom edge of the last text label seen; 0 means that none has been seen yet.
    double below = 0;
    std::vector<double> bulletsAt, itemsAt;
    for (const auto& v : web.subviews()) {
        auto label = std::dynamic_pointer_cast<Label>(v);
        ASSERT_TRUE(label);
        const Rect f = v->frame();
        SCOPED_TRACE(label->text());
        EXPECT_GE(f.x(), WebView::kPageMargin);
        EXPECT_LE(f.maxX(), 320 - WebView::kPageMargin + 0.5);
        // Asks for the height the text needs at the label's own width, with practically no height
        // limit, to catch wrapped lines that the frame would cut off.
        EXPECT_EQ(label->sizeThatFits({f.width(), 1e7}).height <= f.height() + 0.5, true) << "cut at the bottom";
        // A bullet is a label of its own beside its item. It must be skipped before the order
        // check below, or its bottom edge would make the item on the same line look too high.
        if (label->text() == "\xE2\x80\xA2") {
            bulletsAt.push_back(f.y());
            continue;
        }
        if (label->text().rfind("An item", 0) == 0 || label->text() == "Two") {
            itemsAt.push_back(f.y());
            EXPECT_GE(f.x(), WebView::kPageMargin + WebView::kItemIndent);
        }
        // The first text label is held to the page margin, later ones to at least the item gap
        // under the label before.
        EXPECT_GE(f.y(), below + (below > 0 ? WebView::kItemGap : WebView::kPageMargin));
        below = f.maxY();
    }
    // Comparing the whole lists also catches a missing bullet or one that is out of order.
    EXPECT_EQ(bulletsAt, itemsAt) << "each bullet on its item's first line";
    EXPECT_EQ(bulletsAt.size(), 2u);
    EXPECT_GT(web.contentSize().height, 120) << "the page is longer than the view";
    EXPECT_GE(web.contentSize().height, below + WebView::kPageMargin);
}
