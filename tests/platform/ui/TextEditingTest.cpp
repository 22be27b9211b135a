#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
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
        // A keyboard sends a character a key: what is held is counted in the
        // same units as what comes, so the room is the same as for a paste
        // (counted in bytes, three keys would fill it).
        {"Chinese characters typed key by key", 5, {"车", "牌", "号", "码", "京", "A"}, "车牌号码京"},
        {"a mix typed key by key up to the room", 6, {"A", "车", "1", "牌", "号", emoji}, "A车1牌号"},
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

namespace {
// A step of editing by the keyboard: text typed (\b is Backspace, \n
// Return), or a key with the modifiers held.
struct Edit {
    std::string typed;
    Key key = Key::Tab;
    unsigned mods = ModNone;
};
Edit typed(std::string s) { return {std::move(s)}; }
Edit press(Key k, unsigned mods = ModNone) { return {"", k, mods}; }
}  // namespace

// The caret keys and the clipboard's chords in a field and in a text box:
// Left, Right, Home and End move the caret (Shift selects), typing goes in
// at it, Backspace and Delete remove a whole character before and after
// it, Ctrl+A selects all so that typing or Backspace replaces it, and
// Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste by the clipboard, a paste
// within the limit in UTF-16 units and never half a character. A secure
// field hands nothing to the clipboard. In a text box Return is a new line
// and Home and End go along the line.
TEST_F(TextEditing, TheCaretKeysAndTheClipboardChordsEditWhereTheCaretIs) {
    const std::string car = "\xF0\x9F\x9A\x97";  // one character, two UTF-16 units
    struct Case {
        const char* what;
        bool box;
        bool secure;
        size_t limit;
        std::string start;
        std::string clipboard;
        std::vector<Edit> edits;
        std::string text;
        std::string clipboardAfter;
    };
    const unsigned C = ModCtrl, S = ModShift;
    const Case cases[] = {
        {"Home, then typing goes in before the text", false, false, 0, "abc", "", {press(Key::Home), typed("XYZW")},
         "XYZWabc", ""},
        {"Left twice", false, false, 0, "abc", "", {press(Key::Left), press(Key::Left), typed("X")}, "aXbc", ""},
        {"Right from the start, then Delete", false, false, 0, "abc", "",
         {press(Key::Home), press(Key::Right), press(Key::Delete)}, "ac", ""},
        {"Delete at the end removes nothing", false, false, 0, "abc", "", {press(Key::Delete)}, "abc", ""},
        {"End after Home", false, false, 0, "abc", "", {press(Key::Home), press(Key::End), typed("d")}, "abcd", ""},
        {"Backspace before the caret", false, false, 0, "abcd", "", {press(Key::Left), typed("\b")}, "abd", ""},
        {"Backspace takes a character of two bytes whole", false, false, 0, "h\xC3\xA9llo", "",
         {press(Key::Home), press(Key::Right), press(Key::Right), typed("\b")}, "hllo", ""},
        {"Delete takes a character of four bytes whole", false, false, 0, "h" + car + "o", "",
         {press(Key::Home), press(Key::Right), press(Key::Delete)}, "ho", ""},
        {"Ctrl+A, then typing replaces all", false, false, 0, "abc", "", {press(Key::A, C), typed("z")}, "z", ""},
        {"Ctrl+A, then Backspace empties", false, false, 0, "abc", "", {press(Key::A, C), typed("\b")}, "", ""},
        {"Ctrl+A, then Delete empties", false, false, 0, "abc", "", {press(Key::A, C), press(Key::Delete)}, "", ""},
        {"Shift+Left selects", false, false, 0, "abc", "", {press(Key::Left, S), press(Key::Left, S), typed("Z")}, "aZ",
         ""},
        {"Left ends a selection at its start", false, false, 0, "abc", "", {press(Key::A, C), press(Key::Left), typed("X")},
         "Xabc", ""},
        {"copy, then paste at the end", false, false, 0, "abc", "",
         {press(Key::A, C), press(Key::C, C), press(Key::End), press(Key::V, C)}, "abcabc", "abc"},
        {"cut, then paste twice", false, false, 0, "abc", "",
         {press(Key::Home), press(Key::Right, S), press(Key::X, C), press(Key::End), press(Key::V, C), press(Key::V, C)},
         "bcaa", "a"},
        {"Ctrl+C with nothing selected copies nothing", false, false, 0, "abc", "kept", {press(Key::C, C)}, "abc",
         "kept"},
        {"a paste as far as the limit, never half a character", false, false, 6, "abc", "de" + car + "f",
         {press(Key::V, C)}, "abcde", "de" + car + "f"},
        {"a paste that fits whole", false, false, 7, "abc", "de" + car + "f", {press(Key::V, C)}, "abcde" + car,
         "de" + car + "f"},
        {"a paste over a selection has the selection's room", false, false, 4, "abcd", "wxyz",
         {press(Key::A, C), press(Key::V, C)}, "wxyz", "wxyz"},
        {"a paste of lines into a field is one line", false, false, 0, "", "one\r\ntwo\nthree\tfour", {press(Key::V, C)},
         "one two three four", "one\r\ntwo\nthree\tfour"},
        {"a secure field copies nothing", false, true, 0, "secret", "kept", {press(Key::A, C), press(Key::C, C)}, "secret",
         "kept"},
        {"nor cuts", false, true, 0, "secret", "kept", {press(Key::A, C), press(Key::X, C)}, "secret", "kept"},
        {"a secure field takes a paste", false, true, 0, "se", "cret", {press(Key::V, C)}, "secret", "cret"},
        {"a text box: Return is a new line", true, false, 0, "one", "", {typed("\ntwo")}, "one\ntwo", ""},
        {"a text box: Home and End go along the line", true, false, 0, "one\ntwo", "",
         {press(Key::Home), typed("X"), press(Key::Left), press(Key::Left), press(Key::End), typed("Y")}, "oneY\nXtwo",
         ""},
        {"a text box: Ctrl+A, Ctrl+X", true, false, 0, "one\ntwo", "", {press(Key::A, C), press(Key::X, C)}, "",
         "one\ntwo"},
        {"a text box pastes its lines", true, false, 0, "", "a\r\nb\rc", {press(Key::V, C)}, "a\nb\nc", "a\r\nb\rc"},
        {"a text box pastes within its limit", true, false, 3, "ab", car, {press(Key::V, C)}, "ab", car},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<View> v;
        std::function<std::string()> text;
        if (c.box) {
            auto box = std::make_shared<TextView>(Rect(10, 60, 280, 100));
            box->setText(c.start);
            box->setMaxLength(c.limit);
            text = [box] { return box->text(); };
            v = box;
        } else {
            auto field = std::make_shared<TextField>(Rect(10, 10, 280, 30));
            field->setText(c.start);
            field->setMaxLength(c.limit);
            field->setSecureTextEntry(c.secure);
            text = [field] { return field->textOrEmpty(); };
            v = field;
        }
        root->addSubview(v);
        Clipboard::shared().setText(c.clipboard);
        ASSERT_TRUE(v->becomeFirstResponder());
        for (const Edit& e : c.edits) {
            if (!e.typed.empty())
                host.type(e.typed);
            else
                host.key(e.key, e.mods);
        }
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(Clipboard::shared().text(), c.clipboardAfter);
        v->removeFromSuperview();
    }
}

// A click in a field's text puts the caret at the character clicked: on
// the side of the nearer edge of the character, at the end past the text;
// a secure field's bullets count as its characters; in a text box the
// click finds its line.
TEST_F(TextEditing, AClickInTheTextPutsTheCaretAtTheCharacterClicked) {
    TextStyle style;
    style.font = Font::system(15);
    auto width = [&](const std::string& s) { return TextLayout::measure(s, {1e7, 1e7}, style).width; };
    auto field = std::make_shared<TextField>(Rect(10, 10, 280, 30));
    field->setText(std::string("abcdef"));
    auto secure = std::make_shared<TextField>(Rect(10, 50, 280, 30));
    secure->setText(std::string("secret"));
    secure->setSecureTextEntry(true);
    auto box = std::make_shared<TextView>(Rect(10, 100, 280, 100));
    box->setText("first line\nsecond");
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{field, secure, box})
        root->addSubview(v);

    // Just left of the edge after "abc", inside the "c": after it.
    host.tap({10 + width("abc") - 1, 25});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->editor().caret(), 3u);
    host.type("X");
    EXPECT_EQ(field->textOrEmpty(), "abcXdef");
    // Being edited: just right of the edge after "abcXd", inside the "e": before it.
    host.tap({10 + width("abcXd") + 1, 25});
    EXPECT_EQ(field->editor().caret(), 5u);
    host.type("Y");
    EXPECT_EQ(field->textOrEmpty(), "abcXdYef");
    host.tap({250, 25});
    EXPECT_EQ(field->editor().caret(), field->textOrEmpty().size()) << "a click past the text is not at its end";

    const std::string bullet = "\u2022";
    host.tap({10 + width(bullet + bullet + bullet) - 1, 65});
    ASSERT_TRUE(secure->isFirstResponder());
    host.type("X");
    EXPECT_EQ(secure->textOrEmpty(), "secXret");

    TextStyle boxStyle = style;
    boxStyle.lineBreak = LineBreak::WordWrap;
    const double line = TextLayout::measure("M", {1e7, 1e7}, boxStyle).height;
    host.tap({10 + 5 + width("se") + 1, 100 + 8 + line * 1.5});
    ASSERT_TRUE(box->isFirstResponder());
    host.type("X");
    EXPECT_EQ(box->text(), "first line\nseXcond");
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
