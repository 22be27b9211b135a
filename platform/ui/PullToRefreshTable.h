#pragma once

#include <string>

#include "platform/ui/Action.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace ui {

// A table whose header asks for a refresh when pulled down past 60 points
// and released, and whose footer asks for more rows when pulled up past the
// end. Texts are the keys of the string table: "SearchTableHead_..." and
// "SearchTableFooter_..." for the states, and the age of the last refresh in
// whole minutes below an hour, whole hours below a day, else whole days.
// The footer is a stop of Tab too: focused, it stands at the list's foot, or
// right under the rows where they reach below that, so that the table
// scrolls only as far as shows it with its ring (not at all while the rows
// leave it room); Return or Space (or a tap on it) asks for more rows.
class PullToRefreshTable : public TableView {
public:
    static constexpr double kThreshold = 60;
    enum class State { Normal, Pulling, Loading };

    explicit PullToRefreshTable(const Rect& frame = {});

    void setOnRefresh(Action a) { m_onRefresh = std::move(a); }
    void setOnLoadMore(Action a) { m_onLoadMore = std::move(a); }
    // The footer shows only while more rows may come.
    void setHasMore(bool on);
    bool hasMore() const { return m_hasMore; }
    // The footer, for the keyboard's order and a tap.
    std::shared_ptr<View> footer() const { return m_footer; }

    State headerState() const { return m_head; }
    State footerState() const { return m_foot; }
    // Starts a refresh as if pulled (the header shows "Loading").
    void beginRefreshing();
    // The refresh answered: the header closes and the age restarts at `wallNow`.
    void finishRefreshing(double wallNow);
    void finishLoadingMore();

    // The text of the age of the last refresh ("" before the first).
    std::string lastRefreshText(double wallNow) const;
    static std::string ageText(double seconds);
    const std::string& headerText() const;
    const std::string& footerText() const;

    void layoutSubviews() override;

protected:
    bool allowsOverscroll() const override { return true; }
    double minRestingOffsetY() const override { return m_head == State::Loading ? -kThreshold : 0; }
    double maxRestingOffsetY() const override;
    void dragEnded() override;
    void didScroll() override;

private:
    void updateTexts();
    // Where the footer stands in the rows' space, and its placing there.
    double footerTop() const;
    void placeFooter();
    // The footer's own "more, please": a tap, Return or Space on it.
    void loadMore();
    Action m_onRefresh;
    Action m_onLoadMore;
    bool m_hasMore = false;
    State m_head = State::Normal;
    State m_foot = State::Normal;
    double m_lastRefresh = -1;
    std::shared_ptr<View> m_header;
    std::shared_ptr<Label> m_headerLabel;
    std::shared_ptr<Label> m_ageLabel;
    std::shared_ptr<Control> m_footer;
    bool m_footerFocused = false;
    std::shared_ptr<Label> m_footerLabel;
};

}  // namespace ui
