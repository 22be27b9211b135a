/*
 * Checks the date sheet in three respects: where its parts lie, which dates it hands on, and how
 * it is left. The layout tests build a sheet for a given rectangle and compare frames, also after
 * a rotation. The others turn the picker directly, by taps or by keys, and read what reached a
 * recording delegate. A date reaches the delegate through OK or Return and stays within the
 * limits, while Cancel and Escape hand on nothing. Tests that tap or press keys need the sheet
 * inside a page of a host, and time has to be advanced for movements to finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSDatePickerView.h"
#include "ui/shell/StaticTools.h"

namespace {

// Keeps a list and not just the last date, so a test can also see that nothing was handed on, or
// that one press counted once.
struct Recorder : KSDatePickerViewDelegate {
    std::vector<long long> dates;
    void onSelOK(long long date) override { dates.push_back(date); }
};

}  // namespace

// The picker is centred: (320 - 300) / 2 = 10 and (568 - 175) / 2 = 196.5. The title's 30 points
// sit directly above it, at 166.5, and the buttons directly below, at 196.5 + 175 = 371.5. The OK
// button ends at 310, level with the picker's right edge.
TEST(DateSheet, PortraitFramesOn320x568) {
    auto sheet = KSDatePickerView::createPickViewWithFrame(ui::Rect(0, 0, 320, 568), "Date", "OK", "Cancel",
                                                           std::nullopt, std::nullopt);
    EXPECT_EQ(sheet->datePicker()->frame(), ui::Rect(10, 196.5, 300, 175));
    EXPECT_EQ(sheet->titleLabel()->frame(), ui::Rect(10, 166.5, 300, 30));
    EXPECT_EQ(sheet->btnCancel()->frame(), ui::Rect(10, 371.5, 140, 40));
    EXPECT_EQ(sheet->btnOK()->frame(), ui::Rect(170, 371.5, 140, 40));
    EXPECT_EQ(sheet->backLayer()->frame(), ui::Rect(5, 162.5, 310, 257));
    EXPECT_EQ(sheet->btnOK()->font(), ui::Font::system(20));
    EXPECT_EQ(sheet->titleLabel()->style().font, ui::Font::system(22.5));
    EXPECT_FALSE(sheet->hidden());
    EXPECT_EQ(sheet->datePicker()->mode(), ui::DatePicker::Mode::Date);
}

TEST(DateSheet, LandscapeAndRotation) {
    auto sheet = KSDatePickerView::createPickViewWithFrame(ui::Rect(0, 0, 568, 320), "Date", "OK", "Cancel",
                                                           std::nullopt, std::nullopt);
    const ui::Rect p = sheet->datePicker()->frame();
    // The picker keeps its portrait proportions at a height of 160: 160 * 300 / 175 is about
    // 274.29.
    EXPECT_NEAR(p.width(), 274.3, 0.05);
    EXPECT_EQ(p.height(), 160);
    EXPECT_NEAR(p.x() + p.width() / 2, 284, 1e-9);
    EXPECT_NEAR(p.y() + p.height() / 2, 160, 1e-9);
    // Turning swaps the sheet's sides and lays out the parts again, giving the same picker frame
    // as a sheet created in portrait.
    sheet->willRotateToInterfaceOrientation(1);
    EXPECT_EQ(sheet->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_EQ(sheet->datePicker()->frame(), ui::Rect(10, 196.5, 300, 175));
    sheet->willRotateToInterfaceOrientation(4);
    EXPECT_EQ(sheet->frame(), ui::Rect(0, 0, 568, 320));
    sheet->willRotateToInterfaceOrientation(5);  // face up: nothing
    EXPECT_EQ(sheet->frame(), ui::Rect(0, 0, 568, 320));
}

TEST(DateSheet, OkHandsADateWithinTheLimitsAndCancelDoesNot) {
    ui::TestHost host;
    const long long minDate = *StaticTools::dateFromStringMon("2020-01-01");
    const long long maxDate = *StaticTools::dateFromStringMon("2020-12-31");
    auto sheet = KSDatePickerView::createPickViewWithFrame(ui::Rect(0, 0, 320, 568), "Date", "OK", "Cancel", minDate,
                                                           maxDate);
    auto delegate = std::make_shared<Recorder>();
    sheet->setDelegate(delegate);
    // This day is past the maximum, so the date handed on by OK below shows whether the limits
    // hold.
    sheet->datePicker()->setDate(*StaticTools::dateFromStringMon("2031-06-01"));
    sheet->btnCancel()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(sheet->hidden());
    EXPECT_TRUE(delegate->dates.empty());
    // Cancel has hidden the sheet; it is shown again to press OK on the same picker.
    sheet->setHidden(false);
    sheet->btnOK()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(sheet->hidden());
    ASSERT_EQ(delegate->dates.size(), 1u);
    EXPECT_GE(delegate->dates[0], minDate);
    EXPECT_LE(delegate->dates[0], maxDate);
    // The sheet holds its delegate.
    std::weak_ptr<Recorder> weak = delegate;
    delegate.reset();
    EXPECT_FALSE(weak.expired());
}

// The sheet over a page, as owners keep it: shown on a day, turned by a
// finger or by keys, and left by Cancel, Escape, OK or Return on a wheel.
// Cancel and Escape hand nothing on and leave nothing behind: the picker is
// back on the day the sheet was shown on. Return on a wheel takes the day
// shown, as OK does.
TEST(DateSheet, ReturnOnAWheelTakesTheDayAndCancelOrEscapeLeaveNothingBehind) {
    ui::TestHost host;
    auto page = std::make_shared<ui::ViewController>();
    host.setRoot(page);
    host.render();
    const long long minDate = *StaticTools::dateFromStringMon("2020-01-01");
    const long long maxDate = *StaticTools::dateFromStringMon("2020-12-31");
    auto sheet = KSDatePickerView::createPickViewWithFrame(page->view()->bounds(), "Date", "OK", "Cancel", minDate,
                                                           maxDate);
    sheet->setHidden(true);
    page->view()->addSubview(sheet);
    auto delegate = std::make_shared<Recorder>();
    sheet->setDelegate(delegate);
    const long long shown = *StaticTools::dateFromStringMon("2020-05-18");
    auto picker = sheet->datePicker();
    auto middle = [&](const std::shared_ptr<ui::View>& v) {
        return v->convertToWindow({v->bounds().midX(), v->bounds().midY()});
    };
    // The day wheel's row above the middle, a day back.
    auto dayBack = [&] {
        // The tap is aimed at 5/6 of the width, the middle of the last of three equal columns, and
        // one row above the centre. The wheel then needs time to settle on that row.
        const ui::Rect b = picker->bounds();
        host.tap(picker->convertToWindow({b.width() * 5 / 6, b.midY() - ui::DatePicker::kRowHeight}));
        host.advance(0.5);
    };
    // Tab is pressed at most six times, so a picker that cannot be reached fails the test instead
    // of looping forever. Two presses of Right lead to wheel 2, the day. A failed ASSERT only
    // leaves this lambda, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    auto tabToDayWheel = [&] {
        for (int i = 0; i < 6 && host.window().keyFocus() != picker; ++i) host.key(ui::Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), picker) << "Tab does not reach the wheels";
        host.key(ui::Key::Right);
        host.key(ui::Key::Right);
        ASSERT_EQ(picker->keyWheel(), 2);
    };

    sheet->showWithDate(shown);
    host.advance(0.5);
    EXPECT_EQ(picker->date(), shown);
    // From the 18th the tap leads to the 17th, and Cancel has to bring back the 18th.
    dayBack();
    EXPECT_EQ(StaticTools::getDateDay(picker->date()), 17);
    host.tap(middle(sheet->btnCancel()));
    host.advance(0.5);
    EXPECT_TRUE(sheet->hidden());
    EXPECT_EQ(picker->date(), shown) << "Cancel left the turned day behind";

    sheet->showWithDate(std::nullopt);  // a row with no day: the day the picker holds
    host.advance(0.5);
    EXPECT_EQ(picker->date(), shown);
    ASSERT_NO_FATAL_FAILURE(tabToDayWheel());
    // Down moves the other way from the tap above, from the 18th to the 19th.
    host.key(ui::Key::Down);
    EXPECT_EQ(StaticTools::getDateDay(picker->date()), 19);
    host.key(ui::Key::Escape);
    EXPECT_TRUE(sheet->hidden());
    EXPECT_EQ(picker->date(), shown) << "Escape left the turned day behind";
    EXPECT_TRUE(delegate->dates.empty());

    sheet->showWithDate(shown);
    host.advance(0.5);
    ASSERT_NO_FATAL_FAILURE(tabToDayWheel());
    host.key(ui::Key::Down);
    host.key(ui::Key::Return);
    EXPECT_TRUE(sheet->hidden()) << "Return on a wheel did not take the day";
    // This is the first date recorded in the whole test, so the Cancel and Escape before it added
    // none.
    ASSERT_EQ(delegate->dates.size(), 1u);
    EXPECT_EQ(StaticTools::getDateDay(delegate->dates[0]), 19);

    // A day outside the limits opens the sheet on the nearest one it offers.
    sheet->showWithDate(*StaticTools::dateFromStringMon("2031-06-01"));
    EXPECT_EQ(picker->date(), maxDate);
    host.tap(middle(sheet->btnOK()));
    host.advance(0.5);
    ASSERT_EQ(delegate->dates.size(), 2u);
    EXPECT_EQ(delegate->dates[1], maxDate);
}
