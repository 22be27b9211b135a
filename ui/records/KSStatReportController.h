#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/View.h"
#include "ui/records/KSDateRangeReceiver.h"
#include "ui/records/KSPagerController.h"

// What the drive-record and the fuel report share: the range widened to whole
// days, the grouping chosen from its length, one statistic-sample search on
// the first appearance with the wait view over the pages (not the bar), the pages filled
// from its result, back (which ends the search) and share (the page on show).
// A report names its storyboard, pages, manager calls and texts.
class KSStatReportController : public KSPagerController, public DEZUVSearchDelegate, public KSDateRangeReceiver {
public:
    bool isStartuped = false;
    bool bInited = false;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitActivityIndicatorView;
    DEZUVDate beginDate;
    DEZUVDate endDate;
    // 2 per day, 1 per month, 0 per year.
    int searchSampleTimeSpan = 2;

    // The start of the given date's day / its last second.
    void setBeginDate(double date) override;
    void setEndDate(double date) override;

    // The grouping by the range's length: up to 100 days per day, up to 3,000
    // days per month, beyond that per year.
    static int searchTimeSpanFor(double beginDate, double endDate);
    void buildSearchParam();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void onFinished(int result) override;
    void goBack();
    void goShare();

protected:
    virtual std::string titleKey() const = 0;
    virtual std::string sceneName() const = 0;
    virtual std::vector<std::string> pageIdentifiers() const = 0;
    virtual std::vector<std::string> segmentKeys() const = 0;
    // The alert of an empty result.
    virtual std::string emptyKey() const = 0;
    virtual bool beginSearch(const _DEZUVUuid_t& vehicle) = 0;
    virtual void endSearch(const _DEZUVUuid_t& vehicle) = 0;
    // Reads the result into the pages; answers the number of samples counted.
    virtual int fillPages(const _DEZUVUuid_t& vehicle) = 0;
    // The facade keeps a plain pointer to the report while its search is
    // open: each report's destructor ends a search still open (the base's
    // cannot, its endSearch is the report's).
    void endOpenSearch();

private:
    // The first layout: pages, segments, grouping and the wait view.
    void layoutOnce();
    void showWait(bool on);
    static void alertKey(const std::string& key);

    bool m_searchOpen = false;
    _DEZUVUuid_t m_searchVehicle{};
};
