// The refusal of a text longer than its stored field, in the words the app
// ships: the room is the stored UTF-16 units, the counts said are what a
// person counts, and where the two differ the message says why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"
#include "ui/shell/KSTextRoom.h"

namespace {

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
// Man, woman, girl joined by zero-width joiners: one character, eight units.
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kFlag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // regional indicators D and E: four units
const std::string kAccented = "e\xCC\x81";                      // e and a combining acute: two units
const std::string kCjk = "\xE4\xBA\xAC";                        // U+4EAC, one unit

class TextRoom : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt"))); }
    void TearDown() override { ui::Strings::shared().clear(); }
};

TEST_F(TextRoom, ACharacterIsWhatAPersonCounts) {
    const struct {
        std::string text;
        size_t characters;
    } cases[] = {{"", 0},          {"AB", 2},         {kEmoji, 1},          {kFamily, 1},
                 {kFlag, 1},       {kAccented, 1},    {kCjk + kCjk, 2},     {kFlag + kFlag + "A", 3},
                 {"A" + kFamily + kAccented + kEmoji, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KSTextRoom::characters(c.text), c.characters);
    }
}

// A plate field keeps 31 units, as the vehicle's does.
TEST_F(TextRoom, TheCountsSaidArePeoplesCountsAndAWideCharacterIsSaidToBeWide) {
    constexpr size_t kRoom = 31;
    const std::string wide = ", for some characters, such as an emoji, take the room of two or more: shorten it to save";
    const struct {
        const char* what;
        std::string text;
        std::string said;  // empty: it fits
    } cases[] = {
        {"31 letters", times(31, "A"), ""},
        {"32 letters", times(32, "A"), "Plate takes up to 31 characters, and this one has 32: shorten it to save"},
        {"31 CJK letters", times(31, kCjk), ""},
        {"32 CJK letters", times(32, kCjk), "Plate takes up to 31 characters, and this one has 32: shorten it to save"},
        {"29 letters and an emoji", times(29, "A") + kEmoji, ""},
        {"30 letters and an emoji", times(30, "A") + kEmoji,
         "Plate takes up to 31 characters, and this one has 31 that fill the room of 32" + wide},
        {"29 letters and two emoji", times(29, "A") + kEmoji + kEmoji,
         "Plate takes up to 31 characters, and this one has 31 that fill the room of 33" + wide},
        {"31 letters and an emoji", times(31, "A") + kEmoji,
         "Plate takes up to 31 characters, and this one has 32 that fill the room of 33" + wide},
        {"a family of three and 24 letters", kFamily + times(24, "A"),
         "Plate takes up to 31 characters, and this one has 25 that fill the room of 32" + wide},
        {"a flag and 28 letters", kFlag + times(28, "A"),
         "Plate takes up to 31 characters, and this one has 29 that fill the room of 32" + wide},
        {"16 accented letters", times(16, kAccented),
         "Plate takes up to 31 characters, and this one has 16 that fill the room of 32" + wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = KSTextRoom::refusal("Plate", c.text, kRoom);
        EXPECT_EQ(refusal.value_or(""), c.said);
        // The room is the stored units, as before: the refusal comes exactly
        // when the text does not fit them.
        EXPECT_EQ(refusal.has_value(), ui::Utf8::utf16Length(c.text) > kRoom);
    }
    // Without a row title the text is named as such.
    EXPECT_EQ(KSTextRoom::refusal("", times(30, "A") + kEmoji, kRoom).value_or(""),
              "This text takes up to 31 characters, and this one has 31 that fill the room of 32" + wide);
}

// A page finds the field over its room in its rows and names it by the row.
TEST_F(TextRoom, APageRefusesTheFieldOverItsRoomUnderItsRowsTitle) {
    auto cell = std::make_shared<ui::TableViewCell>();
    auto title = std::make_shared<ui::Label>();
    title->setText("Plate");
    cell->contentView()->addSubview(title);
    auto field = std::make_shared<ui::TextField>();
    field->setRoom(31);
    cell->contentView()->addSubview(field);
    field->setText(times(30, "A"));
    EXPECT_FALSE(KSTextRoom::refusalIn(*cell));
    field->setText(times(30, "A") + kEmoji);
    EXPECT_EQ(KSTextRoom::refusalIn(*cell).value_or(""),
              "Plate takes up to 31 characters, and this one has 31 that fill the room of 32, for some characters, "
              "such as an emoji, take the room of two or more: shorten it to save");
}

}  // namespace
