#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

// Wheels of year, month and day (date), hour and minute (time), or all five.
// A drag on a wheel turns it a row per 36 points; a tap above or below the
// middle row turns it by one; the mouse wheel over a wheel turns it a row a
// notch. Its wheels are stops of Tab one by one, each with a ring round it:
// Tab and Shift+Tab, or Left and Right, move the ring to the wheel beside
// (Tab goes on past the last), Up and Down turn it by one, and Return (or
// Space) takes the date shown: the owner's answer (a sheet's OK). The date is wall
// seconds since 1970 read in the local time zone; it stays within the
// minimum and maximum when they are set, and the wheels offer only the
// values that have dates within them.
class DatePicker : public Control {
public:
    enum class Mode { Date, Time, DateAndTime };
    static constexpr double kRowHeight = 36;

    explicit DatePicker(const Rect& frame = Rect(0, 0, 320, 216));

    Mode mode() const { return m_mode; }
    void setMode(Mode m);
    long long date() const { return m_date; }
    // No value-changed, as a screen setting up does.
    void setDate(long long wallSeconds);
    void setMinimumDate(std::optional<long long> d);
    void setMaximumDate(std::optional<long long> d);

    // The wheels shown, and turning one by a number of rows (value-changed when the date changed).
    enum class Wheel { Year, Month, Day, Hour, Minute };
    std::vector<Wheel> wheels() const;
    void turn(Wheel wheel, int rows);

    void touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    bool wheelScrollAt(double points, Point windowPoint) override;
    // Runs when Return or Space is pressed on a wheel.
    void setOnReturn(Action a) { m_onReturn = std::move(a); }
    void pressByKey() override;
    bool keyDown(Key key, unsigned mods) override;
    Rect keyFocusRect() const override;
    // The wheel the ring is on.
    int keyWheel() const { return m_keyWheel; }
    // Tab (Shift+Tab when `backward`): the ring to the next (previous)
    // wheel; false from the last (first), for Tab to go on.
    bool tabWithin(bool backward) override;
    // Tab brought the focus here: the ring on the first wheel, or on the
    // last when Shift+Tab did.
    void keyFocusEntered(bool backward) override;
    void draw(Canvas& c) override;

private:
    long long clampDate(long long d) const;
    int wheelAt(double x) const;
    std::string wheelText(Wheel w, long long date, int offset) const;
    long long turned(long long date, Wheel w, int rows) const;
    static int valueOf(long long date, Wheel w);
    std::pair<long long, long long> spanOf(long long date, Wheel w) const;
    // True when some date of the wheel value `date` shows lies within the limits.
    bool offers(long long date, Wheel w) const;
    // The date `rows` offered values on along the wheel; none when the wheel has no more.
    std::optional<long long> stepped(long long date, Wheel w, int rows) const;

    Mode m_mode = Mode::Date;
    long long m_date = 0;
    std::optional<long long> m_min;
    std::optional<long long> m_max;
    int m_dragWheel = -1;
    double m_dragStartY = 0;
    int m_dragRows = 0;
    int m_keyWheel = 0;
    // A touchpad's part of a notch, kept until it makes a row.
    double m_wheelRows = 0;
    Action m_onReturn;
};

}  // namespace ui
