#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

struct TextEditing : ::testing::Test {
    TestHost host;
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    std::shared_ptr<View> root;
    void SetUp() override {
        host.setRoot(vc);
        root = vc->view();
        root->setBackgroundColor(Color::white());
    }
};

// The one text a view draws, and the caret (the rectangle filled in the
// accent colour) if any.
struct Drawn {
    RecordingCanvas::Op text;
    std::optional<Rect> caret;
    bool clipped = false;
};

Drawn drawnBy(View& v) {
    RecordingCanvas rc;
    v.draw(rc);
    Drawn d;
    const auto texts = rc.opsNamed("drawText");
    EXPECT_EQ(texts.size(), 1u);
    if (!texts.empty()) d.text = texts.front();
    std::optional<Rect> lastRect;
    for (const auto& op : rc.ops()) {
        if (op.name == "addRect") lastRect = Rect(op.args[0], op.args[1], op.args[2], op.args[3]);
        if (op.name == "fillPath" && op.color == Color::accent()) d.caret = lastRect;
    }
    d.clipped = !rc.opsNamed("clipPath").empty();
    return d;
}

double rightOf(const RecordingCanvas::Op& op) { return op.args[0] + op.args[2]; }

}  // namespace

TEST_F(TextEditing, AFieldBeingEditedShowsTheTextAtItsCaretAndAtRestItsStart) {
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    root->addSubview(field);
    host.tap({100, 25});
    ASSERT_TRUE(field->isFirstResponder());
    const std::string typed = std::string(300, 'n') + "END";
    host.type(typed);
    ASSERT_EQ(field->textOrEmpty(), typed);
    TextStyle style;
    style.font = Font::system(15);
    const double whole = TextLayout::measure(typed, {1e7, 1e7}, style).width;
    ASSERT_GT(whole, 1000);

    // Typing: the whole text is laid out on one line that ends at the caret,
    // just inside the field's right edge, and the field clips what slid out.
    Drawn editing = drawnBy(*field);
    EXPECT_EQ(editing.text.text, typed);
    EXPECT_GE(editing.text.args[2], whole) << "the text is cut short instead of scrolled";
    EXPECT_NEAR(rightOf(editing.text), 200 - 3 + 1, 1.0);
    EXPECT_TRUE(editing.clipped);
    ASSERT_TRUE(editing.caret.has_value());
    EXPECT_NEAR(editing.caret->x(), 198, 1.5);

    // A tap outside the field ends the edit: the text shows from its start
    // again, cut with an ellipsis, and the caret goes.
    host.tap({160, 400});
    EXPECT_FALSE(field->isFirstResponder());
    Drawn resting = drawnBy(*field);
    EXPECT_EQ(resting.text.args[0], 0);
    EXPECT_EQ(resting.text.args[2], 200);
    EXPECT_FALSE(resting.caret.has_value());

    // A short text needs no scrolling: it starts at the left and the caret follows it.
    host.tap({100, 25});
    field->setText(std::string("abc"));
    Drawn shortText = drawnBy(*field);
    EXPECT_EQ(shortText.text.args[0], 0);
    ASSERT_TRUE(shortText.caret.has_value());
    EXPECT_NEAR(shortText.caret->x(), TextLayout::measure("abc", {1e7, 1e7}, style).width + 1, 0.5);
}

TEST_F(TextEditing, ATapOutsideTheFieldsEndsEditingButADragAControlOrAnotherFieldDoNot) {
    auto name = std::make_shared<TextField>(Rect(10, 10, 300, 30));
    auto contact = std::make_shared<TextField>(Rect(10, 50, 300, 30));
    auto title = std::make_shared<Label>(Rect(10, 100, 300, 30));
    title->setText("Remark");
    auto send = std::make_shared<Button>(Rect(10, 150, 100, 40));
    send->setTitle("Send");
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{name, contact, title, send})
        root->addSubview(v);
    int sent = 0;
    std::string nameWhenSent;
    send->addAction(ControlEvent::TouchUpInside, Action([&] {
                        ++sent;
                        nameWhenSent = name->textOrEmpty();
                    }));
    int ended = 0;
    contact->addAction(ControlEvent::EditingDidEnd, Action([&] { ++ended; }));

    host.tap({100, 65});
    host.type("me@example.org");
    // A drag over empty space (scrolling a form) keeps the edit going.
    host.drag({160, 400}, {160, 300});
    EXPECT_TRUE(contact->isFirstResponder());
    // So does a button, which reads the field as it is.
    host.tap({60, 170});
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(contact->isFirstResponder());
    // Another field takes the keyboard over.
    host.tap({100, 25});
    EXPECT_TRUE(name->isFirstResponder());
    host.type("Li");
    // A tap on a label or on empty space ends the edit: what is typed next goes nowhere.
    host.tap({100, 115});
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_EQ(host.window().firstResponder(), nullptr);
    host.tap({100, 65});
    host.tap({160, 450});
    EXPECT_EQ(host.window().firstResponder(), nullptr);
    EXPECT_EQ(ended, 2);
    host.type("lost");
    EXPECT_EQ(name->textOrEmpty(), "Li");
    EXPECT_EQ(contact->textOrEmpty(), "me@example.org");
    host.tap({60, 170});
    EXPECT_EQ(nameWhenSent, "Li");
}

TEST_F(TextEditing, ATextBoxBeingEditedScrollsToItsCaret) {
    auto box = std::make_shared<TextView>(Rect(10, 10, 200, 100));
    root->addSubview(box);
    host.tap({100, 50});
    ASSERT_TRUE(box->isFirstResponder());
    std::string typed;
    for (int i = 0; i < 12; ++i) typed += "line " + std::to_string(i) + " of the remark\n";
    typed += "last";
    host.type(typed);
    ASSERT_EQ(box->text(), typed);

    // The box is 84 points high inside its margins; twelve lines do not fit.
    // The text moves up so that the caret's line sits at the bottom of the box.
    Drawn editing = drawnBy(*box);
    EXPECT_LT(editing.text.args[1], 8 - 100) << "the text does not scroll";
    EXPECT_TRUE(editing.clipped);
    ASSERT_TRUE(editing.caret.has_value());
    EXPECT_GT(editing.caret->y(), 8 + 40);
    EXPECT_LE(editing.caret->maxY(), 8 + 84 + 0.5);

    // At rest it shows from its first line again.
    host.tap({160, 400});
    EXPECT_FALSE(box->isFirstResponder());
    Drawn resting = drawnBy(*box);
    EXPECT_EQ(resting.text.args[1], 8);
    EXPECT_FALSE(resting.caret.has_value());
}

// The stores keep texts as UTF-16 in fixed arrays: a field with a limit
// stops taking typed or pasted text at that many UTF-16 units, a character
// of two units takes two and is never half taken, and what it holds is what
// the store keeps. A text set by code is not cut.
TEST_F(TextEditing, FieldsAndTextBoxesStopTakingTextAtTheirLimitInUtf16Units) {
    struct Case {
        const char* what;
        size_t limit;
        std::vector<std::string> typed;  // one insertion each, as typing or a paste gives it
        std::string kept;
    };
    const std::string emoji = "\xF0\x9F\x9A\x97";  // one character, two units
    const Case cases[] = {
        {"a paste longer than the room", 5, {"abcdefgh"}, "abcde"},
        {"typing on at the limit", 3, {"ab", "c", "d", "e"}, "abc"},
        {"Chinese characters take a unit each", 4, {"车牌号码京A"}, "车牌号码"},
        {"a character of two units that does not fit", 4, {"abc" + emoji}, "abc"},
        {"one that fits", 5, {"abc" + emoji, "d"}, "abc" + emoji},
        {"no limit", 0, {std::string(400, 'x')}, std::string(400, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
        auto box = std::make_shared<TextView>(Rect(10, 60, 200, 100));
        root->addSubview(field);
        root->addSubview(box);
        field->setMaxLength(c.limit);
        box->setMaxLength(c.limit);
        for (View* v : {static_cast<View*>(field.get()), static_cast<View*>(box.get())}) {
            ASSERT_TRUE(v->becomeFirstResponder());
            for (const auto& t : c.typed) host.type(t);
        }
        EXPECT_EQ(field->textOrEmpty(), c.kept);
        EXPECT_EQ(box->text(), c.kept);
        field->removeFromSuperview();
        box->removeFromSuperview();
    }
    // Deleting makes room again; code may set a longer text, and typing
    // then adds nothing to it.
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    root->addSubview(field);
    field->setMaxLength(3);
    ASSERT_TRUE(field->becomeFirstResponder());
    host.type("abc\bd");
    EXPECT_EQ(*field->text(), "abd");
    field->setText("longer");
    host.type("x");
    EXPECT_EQ(*field->text(), "longer");
}

// A field tells its page each time typing or a paste meets its limit and
// text is left out, so the page can say where the text stopped; text that
// fits, or a field without a limit, tells nothing.
TEST_F(TextEditing, AFieldTellsWhenItsLimitLeavesTypedTextOut) {
    struct Case {
        const char* what;
        size_t limit;
        std::vector<std::string> typed;
        int told;
    };
    const Case cases[] = {
        {"a paste longer than the room", 5, {"abcdefgh"}, 1},
        {"typing on at the limit", 3, {"ab", "c", "d", "e"}, 2},
        {"a character of two units that does not fit", 4, {"abc\xF0\x9F\x9A\x97"}, 1},
        {"text that fits exactly", 3, {"abc"}, 0},
        {"no limit", 0, {std::string(400, 'x')}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
        root->addSubview(field);
        field->setMaxLength(c.limit);
        int told = 0;
        field->setOnLimit(Action([&told] { ++told; }));
        ASSERT_TRUE(field->becomeFirstResponder());
        for (const auto& t : c.typed) host.type(t);
        EXPECT_EQ(told, c.told);
        field->removeFromSuperview();
    }
}
