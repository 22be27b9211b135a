/*
 * Keeps a date as seconds and edits it through wheels, each turn going through local calendar
 * fields and back. Drags, taps, the mouse wheel and the Up and Down keys all end in turn(), which
 * asks stepped() for a value that has dates within the limits, clamps the result and sends
 * ValueChanged only if the date moved. Drawing finds the neighbours of the middle row with the
 * same stepped(), so the rows shown are those a turn reaches.
 */
#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/ui/ScrollView.h"

namespace ui {

namespace {
std::tm local(long long t) {
    std::tm tm{};
    const std::time_t tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &tm);
    return tm;
}
// Gregorian leap rule: February has 28 days in 1900 and 29 in 2000. month0 counts from 0 and must
// stay within 0..11, as it indexes the table.
int daysIn(int year, int month0) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month0 == 1 && leap ? 29 : days[month0];
}
long long make(std::tm tm) {
    // -1 makes mktime work out daylight saving itself; the flag copied from the old date may be
    // wrong for the new one.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}
}  // namespace

DatePicker::DatePicker(const Rect& frame) : Control(frame) { setBackgroundColor(Color::white()); }

void DatePicker::setMode(Mode m) {
    m_mode = m;
    setNeedsDisplay();
}

void DatePicker::setDate(long long d) {
    m_date = clampDate(d);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<long long> d) {
    m_min = d;
    m_date = clampDate(m_date);
    setNeedsDisplay();
}

void DatePicker::setMaximumDate(std::optional<long long> d) {
    m_max = d;
    m_date = clampDate(m_date);
    setNeedsDisplay();
}

long long DatePicker::clampDate(long long d) const {
    // The maximum is applied last, so it wins if the two limits cross.
    if (m_min && d < *m_min) d = *m_min;
    if (m_max && d > *m_max) d = *m_max;
    return d;
}

std::vector<DatePicker::Wheel> DatePicker::wheels() const {
    switch (m_mode) {
        case Mode::Date: return {Wheel::Year, Wheel::Month, Wheel::Day};
        case Mode::Time: return {Wheel::Hour, Wheel::Minute};
        default: return {Wheel::Year, Wheel::Month, Wheel::Day, Wheel::Hour, Wheel::Minute};
    }
}

// Changes one field without carrying into the next: December plus 1 is January of the same year.
// The double modulo keeps negative turns in range: month 0 turned by -1 is (-1 % 12 + 12) % 12 =
// 11. The limits are not looked at here.
long long DatePicker::turned(long long date, Wheel w, int rows) const {
    std::tm tm = local(date);
    switch (w) {
        // tm_year counts from 1900, so this holds the year within 1900..9999.
        case Wheel::Year: tm.tm_year = std::clamp(tm.tm_year + rows, 0, 8099); break;
        case Wheel::Month: tm.tm_mon = ((tm.tm_mon + rows) % 12 + 12) % 12; break;
        case Wheel::Day: {
            const int n = daysIn(tm.tm_year + 1900, tm.tm_mon);
            // Days count from 1, hence the shift down and back up: the 31st of January plus 1 is
            // (31 % 31 + 31) % 31 + 1 = 1.
            tm.tm_mday = ((tm.tm_mday - 1 + rows) % n + n) % n + 1;
            break;
        }
        case Wheel::Hour: tm.tm_hour = ((tm.tm_hour + rows) % 24 + 24) % 24; break;
        case Wheel::Minute: tm.tm_min = ((tm.tm_min + rows) % 60 + 60) % 60; break;
    }
    // A day that the new month lacks becomes its last day.
    tm.tm_mday = std::min(tm.tm_mday, daysIn(tm.tm_year + 1900, tm.tm_mon));
    return make(tm);
}

// The span of dates a wheel's value stands for: the whole year, month, day,
// hour or minute that `date` lies in.
std::pair<long long, long long> DatePicker::spanOf(long long date, Wheel w) const {
    std::tm tm = local(date);
    std::tm end = tm;
    tm.tm_sec = 0;
    end.tm_sec = 0;
    switch (w) {
        case Wheel::Year:
            tm.tm_mon = 0;
            tm.tm_mday = 1;
            tm.tm_hour = tm.tm_min = 0;
            end = tm;
            end.tm_year += 1;
            break;
        case Wheel::Month:
            tm.tm_mday = 1;
            tm.tm_hour = tm.tm_min = 0;
            end = tm;
            end.tm_mon += 1;
            break;
        case Wheel::Day:
            tm.tm_hour = tm.tm_min = 0;
            end = tm;
            end.tm_mday += 1;
            break;
        case Wheel::Hour:
            tm.tm_min = 0;
            end = tm;
            end.tm_hour += 1;
            break;
        case Wheel::Minute: end.tm_min += 1; break;
    }
    // The end is the start of the next unit less one second. mktime normalises overflowed fields,
    // so December's tm_mon of 12 becomes January of the next year.
    return {make(tm), make(end) - 1};
}

int DatePicker::valueOf(long long date, Wheel w) {
    const std::tm tm = local(date);
    switch (w) {
        case Wheel::Year: return tm.tm_year;
        case Wheel::Month: return tm.tm_mon;
        case Wheel::Day: return tm.tm_mday;
        case Wheel::Hour: return tm.tm_hour;
        case Wheel::Minute: return tm.tm_min;
    }
    return 0;
}

bool DatePicker::offers(long long date, Wheel w) const {
    const auto [first, last] = spanOf(date, w);
    // Tests whether two ranges overlap, not whether `date` itself is within the limits: with a
    // minimum of 20 March, March is offered even when `date` is 5 March.
    return (!m_min || last >= *m_min) && (!m_max || first <= *m_max);
}

std::optional<long long> DatePicker::stepped(long long date, Wheel w, int rows) const {
    // A wheel shows only the values with a date the picker takes: a step
    // passes over the others (months and days go round, years stop at the
    // last one taken).
    const int dir = rows < 0 ? -1 : 1;
    // The value the whole call starts from, not that of each step. With only March to May offered,
    // April turned by 2 goes to May and then March; turned by 3 it would meet April again, so
    // nothing is returned.
    const int origin = valueOf(date, w);
    long long d = date;
    for (int step = 0; step != rows; step += dir) {
        std::optional<long long> next;
        // 60 is the size of the largest wheel, the minutes, so one search can go right round any
        // of the wheels that wrap.
        for (int k = 1; k <= 60; ++k) {
            const long long c = turned(d, w, dir * k);
            if (valueOf(c, w) == origin) return std::nullopt;  // round the whole wheel
            if (offers(c, w)) {
                next = c;
                break;
            }
            // Years don't wrap, so the first one not offered ends the search.
            if (w == Wheel::Year) break;
        }
        if (!next) return std::nullopt;
        d = *next;
    }
    return d;
}

void DatePicker::turn(Wheel wheel, int rows) {
    if (rows == 0) return;
    const auto to = stepped(m_date, wheel, rows);
    if (!to) return;
    // The value turned to is taken; the finer wheels move into the dates it
    // takes (the first or last day of a range that starts or ends in it).
    const long long d = clampDate(*to);
    if (d == m_date) return;
    m_date = d;
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
}

int DatePicker::wheelAt(double x) const {
    const auto ws = wheels();
    // The wheels are equal columns: five over 320 points are 64 wide each, so x = 130 gives 2. The
    // clamp below covers a point on or past either edge.
    const int i = static_cast<int>(x / (bounds().width() / static_cast<double>(ws.size())));
    return std::clamp(i, 0, static_cast<int>(ws.size()) - 1);
}

void DatePicker::touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event) {
    Control::touchesBegan(touches, event);
    if (touches.empty()) return;
    const Point p = touches.front().locationIn(*this);
    m_dragWheel = wheelAt(p.x);
    m_dragStartY = p.y;
    m_dragRows = 0;
}

void DatePicker::touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) {
    Control::touchesMoved(touches, event);
    if (touches.empty() || m_dragWheel < 0) return;
    // Dragging up is positive and brings the later rows, drawn below, to the middle: 40 points up
    // give lround(40 / 36) = 1, and 60 give 2.
    const int rows = static_cast<int>(std::lround((m_dragStartY - touches.front().locationIn(*this).y) / kRowHeight));
    if (rows != m_dragRows) {
        // Only the difference from the rows already counted is turned, so going back from 2 rows
        // to 1 turns by -1.
        turn(wheels()[static_cast<size_t>(m_dragWheel)], rows - m_dragRows);
        m_dragRows = rows;
    }
}

void DatePicker::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    // Copied first, because both are cleared before the base class runs its actions.
    const bool wasDrag = m_dragRows != 0;
    const int wheel = m_dragWheel;
    m_dragWheel = -1;
    m_dragRows = 0;
    Control::touchesEnded(touches, event);
    if (wasDrag || touches.empty() || wheel < 0) return;
    const Point p = touches.front().locationIn(*this);
    const double mid = bounds().midY();
    // The middle row reaches 18 points either side of the centre; a tap there turns nothing.
    if (std::abs(p.y - mid) > kRowHeight / 2) turn(wheels()[static_cast<size_t>(wheel)], p.y < mid ? -1 : 1);
}

bool DatePicker::wheelScrollAt(double points, Point windowPoint) {
    // A non-finite amount would stay in m_wheelRows and spoil every later sum.
    if (!enabled() || !std::isfinite(points)) return false;
    const int wheel = wheelAt(convertFromWindow(windowPoint).x);
    // A notch of the mouse wheel is a row: turned away, the rows above come.
    m_wheelRows += points / (ScrollView::kWheelRowsPerNotch * ScrollView::kWheelRowPoints);
    // The cast truncates towards zero, so the rest keeps its sign: 2.75 turns 2 rows and leaves
    // 0.75, -1.5 turns -1 and leaves -0.5.
    const int rows = static_cast<int>(m_wheelRows);
    m_wheelRows -= rows;
    // A part of a row returns true though nothing has turned yet; whole rows return whether the
    // date changed.
    if (rows == 0) return true;
    const long long before = m_date;
    turn(wheels()[static_cast<size_t>(wheel)], rows);
    return m_date != before;
}

bool DatePicker::keyDown(Key key, unsigned mods) {
    if (mods != ModNone) return false;
    const int n = static_cast<int>(wheels().size());
    // setMode() leaves the ring's index alone, so it may be past the end: 4 of five wheels becomes
    // 1 when only hour and minute are shown.
    m_keyWheel = std::clamp(m_keyWheel, 0, n - 1);
    switch (key) {
        case Key::Left: m_keyWheel = std::max(0, m_keyWheel - 1); break;
        case Key::Right: m_keyWheel = std::min(n - 1, m_keyWheel + 1); break;
        case Key::Up: turn(wheels()[static_cast<size_t>(m_keyWheel)], -1); break;
        case Key::Down: turn(wheels()[static_cast<size_t>(m_keyWheel)], 1); break;
        default: return false;
    }
    setNeedsDisplay();
    return true;
}

void DatePicker::pressByKey() {
    if (!enabled()) return;
    // What it runs may take the picker off the screen.
    auto keep = shared_from_this();
    // Runs a copy, since the answer may replace m_onReturn while it runs. Unlike Control's
    // version, no touch actions are sent.
    Action answer = m_onReturn;
    answer();
}

bool DatePicker::tabWithin(bool backward) {
    const int n = static_cast<int>(wheels().size());
    // Checked before it is stored, so a Tab that leaves the picker keeps the ring's index.
    const int to = std::clamp(m_keyWheel, 0, n - 1) + (backward ? -1 : 1);
    if (to < 0 || to >= n) return false;
    m_keyWheel = to;
    setNeedsDisplay();
    return true;
}

void DatePicker::keyFocusEntered(bool backward) {
    m_keyWheel = backward ? static_cast<int>(wheels().size()) - 1 : 0;
    setNeedsDisplay();
}

Rect DatePicker::keyFocusRect() const {
    const auto ws = wheels();
    const double w = bounds().width() / static_cast<double>(ws.size());
    const int i = std::clamp(m_keyWheel, 0, static_cast<int>(ws.size()) - 1);
    // The wheel's middle row, where its value is read.
    return Rect(w * double(i) + 2, bounds().midY() - kRowHeight / 2, w - 4, kRowHeight);
}

std::string DatePicker::wheelText(Wheel w, long long date, int offset) const {
    // Rows beyond the values the picker takes stay empty.
    const auto shown = offset == 0 ? std::optional<long long>(date) : stepped(date, w, offset);
    if (!shown) return {};
    const std::tm tm = local(*shown);
    char buf[16];
    switch (w) {
        case Wheel::Year: std::snprintf(buf, sizeof(buf), "%04d", tm.tm_year + 1900); break;
        case Wheel::Month: std::snprintf(buf, sizeof(buf), "%02d", tm.tm_mon + 1); break;
        case Wheel::Day: std::snprintf(buf, sizeof(buf), "%02d", tm.tm_mday); break;
        case Wheel::Hour: std::snprintf(buf, sizeof(buf), "%02d", tm.tm_hour); break;
        case Wheel::Minute: std::snprintf(buf, sizeof(buf), "%02d", tm.tm_min); break;
    }
    return buf;
}

void DatePicker::draw(Canvas& c) {
    const Rect b = bounds();
    const auto ws = wheels();
    const double w = b.width() / static_cast<double>(ws.size());
    const double mid = b.midY();
    c.setFillColor(Color::gray(0.94));
    c.fillRect(Rect(0, mid - kRowHeight / 2, b.width(), kRowHeight));
    TextStyle s;
    s.alignment = TextAlignment::Center;
    for (size_t i = 0; i < ws.size(); ++i) {
        // k = 0 is the current value, with two rows above and two below. If a wheel offers only
        // two values, the rows at -2 and 2 would repeat the current one, so stepped() gives none
        // and they stay empty.
        for (int k = -2; k <= 2; ++k) {
            s.font = Font::system(k == 0 ? 21 : 17);
            s.color = k == 0 ? Color::black() : Color::gray(0.6);
            const std::string t = wheelText(ws[i], m_date, k);
            if (t.empty()) continue;
            const Size m = c.measureText(t, {w, kRowHeight}, s);
            c.drawText(t, Rect(w * double(i), mid + k * kRowHeight - m.height / 2, w, m.height), s);
        }
    }
}

}  // namespace ui
