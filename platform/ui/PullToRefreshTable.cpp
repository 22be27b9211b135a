/*
 * Turns pulls past either end of a table into requests: a refresh at the top, more rows at the
 * bottom. Each end has its own state. While a finger drags, didScroll moves it between Normal and
 * Pulling by the offset; at the release dragEnded turns Pulling into Loading and runs the owner's
 * action. Loading lasts until the owner calls finishRefreshing or finishLoadingMore, so each
 * action needs its answering call. The footer also has a way in without a pull, which passes
 * through the same states.
 */
#include "platform/ui/PullToRefreshTable.h"

#include <algorithm>
#include <functional>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"

namespace ui {

namespace {
// The footer: a button (its label reads), so that Tab stops at it and a key presses it.
class Footer : public Button {
public:
    using Button::Button;
    bool takesKeyFocus() const override { return true; }
    std::function<void(bool)> onFocus;
    void keyFocusChanged(bool focused) override {
        if (onFocus) onFocus(focused);
    }
};
}  // namespace

PullToRefreshTable::PullToRefreshTable(const Rect& frame) : TableView(frame) {
    m_header = std::make_shared<View>();
    m_headerLabel = std::make_shared<Label>();
    m_headerLabel->setFont(Font::system(13));
    m_headerLabel->setAlignment(TextAlignment::Center);
    m_headerLabel->setTextColor(Color::gray(0.45));
    m_ageLabel = std::make_shared<Label>();
    m_ageLabel->setFont(Font::system(11));
    m_ageLabel->setAlignment(TextAlignment::Center);
    m_ageLabel->setTextColor(Color::gray(0.6));
    auto footer = std::make_shared<Footer>();
    footer->onFocus = [this](bool focused) {
        // The flag is set first, as footerTop reads it to place the footer.
        m_footerFocused = focused;
        placeFooter();
        // The focus gone, the rows settle back to their end.
        const double end = maxOffset().y;
        if (!focused && !dragging() && contentOffset().y > end) setContentOffset({contentOffset().x, end});
    };
    m_footer = footer;
    m_footerLabel = std::make_shared<Label>();
    m_footerLabel->setFont(Font::system(13));
    m_footerLabel->setAlignment(TextAlignment::Center);
    m_footerLabel->setTextColor(Color::gray(0.45));
    // Hidden until setHasMore(true), in step with m_hasMore, which starts false.
    m_footer->setHidden(true);
    // The label reads; the footer takes the tap.
    m_footerLabel->setUserInteractionEnabled(false);
}

void PullToRefreshTable::setHasMore(bool on) {
    m_hasMore = on;
    m_footer->setHidden(!on);
    setNeedsLayout();
}

std::string PullToRefreshTable::ageText(double seconds) {
    // A clock set back since the refresh gives a negative age, which counts as zero minutes.
    if (seconds < 0) seconds = 0;
    const char* key;
    const char* key1;
    long long n;
    if (seconds < 3600) {
        // The cast drops the fraction: 119 seconds are 1 minute, 3599 are 59.
        n = static_cast<long long>(seconds / 60);
        key = "SearchTableHead_LastDateMin";
        key1 = "SearchTableHead_LastDateMin1";
    } else if (seconds < 86400) {
        n = static_cast<long long>(seconds / 3600);
        key = "SearchTableHead_LastDateHour";
        key1 = "SearchTableHead_LastDateHour1";
    } else {
        n = static_cast<long long>(seconds / 86400);
        key = "SearchTableHead_LastDateDay";
        key1 = "SearchTableHead_LastDateDay1";
    }
    // The singular text names its one unit itself; the plural one takes the count.
    if (n == 1) return Strings::shared().text(key1);
    return format(key, n);
}

std::string PullToRefreshTable::lastRefreshText(double wallNow) const {
    if (m_lastRefresh < 0) return {};
    return ageText(wallNow - m_lastRefresh);
}

const std::string& PullToRefreshTable::headerText() const { return m_headerLabel->text(); }
const std::string& PullToRefreshTable::footerText() const { return m_footerLabel->text(); }

void PullToRefreshTable::updateTexts() {
    auto& s = Strings::shared();
    m_headerLabel->setText(s.text(m_head == State::Normal    ? "SearchTableHead_PullNormalTishi"
                                  : m_head == State::Pulling ? "SearchTableHead_PullPullingTishi"
                                                             : "SearchTableHead_Loading"));
    m_footerLabel->setText(s.text(m_foot == State::Normal    ? "SearchTableFooter_PullNormalTishi"
                                  : m_foot == State::Pulling ? "SearchTableFooter_PullPullingTishi"
                                                             : "SearchTableFooter_Loading"));
    // Without a running application there is no clock to read, and the age stays blank.
    Application* app = Application::current();
    m_ageLabel->setText(app ? lastRefreshText(app->clock().wallSeconds()) : std::string());
}

void PullToRefreshTable::layoutSubviews() {
    TableView::layoutSubviews();
    const double w = bounds().width();
    // The views are attached at the first layout and not in the constructor, as shared_from_this
    // works only once a shared_ptr owns the table. Later layouts find the header in place and only
    // set the frames.
    if (m_header->superview().get() != this) {
        addSubview(m_header);
        m_header->addSubview(m_headerLabel);
        m_header->addSubview(m_ageLabel);
        addSubview(m_footer);
        m_footer->addSubview(m_footerLabel);
        // The action gets a weak pointer to the table: a strong one would close a ring of table,
        // footer and action that keeps itself alive.
        std::weak_ptr<View> weak = shared_from_this();
        m_footer->addAction(ControlEvent::TouchUpInside, Action(weak, [this] { loadMore(); }));
        updateTexts();
    }
    // The header lies above the first row, from y -60 to 0, so it comes into sight only at a
    // negative offset.
    m_header->setFrame(Rect(0, -kThreshold, w, kThreshold));
    m_headerLabel->setFrame(Rect(0, 12, w, 20));
    m_ageLabel->setFrame(Rect(0, 32, w, 16));
    placeFooter();
}

// In a table 400 high, rows of 200 put the footer at 400, or at 340 when focused; rows of 1000 put
// it at 1000 either way.
double PullToRefreshTable::footerTop() const {
    const double rows = contentSize().height, shown = bounds().height();
    // Focused, it shows at the list's foot, or right under the rows where
    // they reach below that: no row, nor the note of an empty list, is
    // scrolled away for it. Else it waits past the foot for a pull.
    if (m_footerFocused && m_hasMore) return std::max(rows, shown - kThreshold);
    return std::max(rows, shown);
}

void PullToRefreshTable::placeFooter() {
    const double w = bounds().width();
    m_footer->setFrame(Rect(0, footerTop(), w, kThreshold));
    m_footerLabel->setFrame(Rect(0, 0, w, kThreshold));
}

void PullToRefreshTable::didScroll() {
    const double y = contentOffset().y;
    if (dragging()) {
        // Only a drag moves the states here, so a scroll set by code does not count as a pull.
        // Loading is left alone, else a second pull would send the same request again.
        if (m_head != State::Loading) m_head = y < -kThreshold ? State::Pulling : State::Normal;
        // Rows shorter than the table give 0, not a negative end. Rows of 1000 in a table of 400
        // give 600, and the pull counts beyond 660.
        const double bottom = std::max(0.0, contentSize().height - bounds().height());
        if (m_hasMore && m_foot != State::Loading) m_foot = y > bottom + kThreshold ? State::Pulling : State::Normal;
    }
    // Run even when no state changed, which also brings the age up to date.
    updateTexts();
}

void PullToRefreshTable::dragEnded() {
    if (m_head == State::Pulling) {
        // The state changes before the action runs: an action that answers at once, calling
        // finishRefreshing inside itself, then leaves Normal behind, not Loading.
        m_head = State::Loading;
        updateTexts();
        m_onRefresh();
    } else if (m_foot == State::Pulling) {
        m_foot = State::Loading;
        updateTexts();
        m_onLoadMore();
    }
}

void PullToRefreshTable::loadMore() {
    // A second press while the first request is still out is dropped.
    if (!m_hasMore || m_foot == State::Loading) return;
    m_foot = State::Loading;
    updateTexts();
    m_onLoadMore();
}

double PullToRefreshTable::maxRestingOffsetY() const {
    const double end = maxOffset().y;
    // The footer with the keyboard's focus stays in sight below the rows.
    if (!m_footerFocused || !m_hasMore) return end;
    // The offset that brings the footer's lower edge to the table's: rows of 1000 in a table of
    // 400 give 1000 + 60 - 400 = 660. Rows of 200 give 340 + 60 - 400 = 0, so the footer then asks
    // for no scrolling.
    return std::max(end, footerTop() + kThreshold - bounds().height());
}

void PullToRefreshTable::beginRefreshing() {
    if (m_head == State::Loading) return;
    // Set before the offset moves, as minRestingOffsetY lets the table rest at -60 only while the
    // header is Loading.
    m_head = State::Loading;
    updateTexts();
    setContentOffset({0, -kThreshold});
    m_onRefresh();
}

void PullToRefreshTable::finishRefreshing(double wallNow) {
    m_lastRefresh = wallNow;
    m_head = State::Normal;
    updateTexts();
    // Only a table still showing the header goes back to the top; one scrolled down into its rows
    // stays where it is.
    if (contentOffset().y < 0) setContentOffset({0, 0}, true);
}

void PullToRefreshTable::finishLoadingMore() {
    m_foot = State::Normal;
    updateTexts();
}

}  // namespace ui
