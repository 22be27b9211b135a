/*
 * Binds the drive-record report to the general statistics report: it names the title, scene,
 * pages, segments and empty text, and supplies the steps that begin, end and read a search. The
 * typed accessors reach a page by its index, so their numbers, the order of pageIdentifiers and
 * the order of segmentKeys must change together.
 */
#pragma once

#include "ui/records/KSDRReportBehaveTableViewController.h"
#include "ui/records/KSDRReportDistanceTableViewController.h"
#include "ui/records/KSDRReportGasSpendTableViewController.h"
#include "ui/records/KSDRReportGasTableViewController.h"
#include "ui/records/KSDRReportTimeSegmentTableViewController.h"
#include "ui/records/KSDRReportTimeTableViewController.h"
#include "ui/records/KSStatReportController.h"

// The drive-record statistics of the current vehicle over a date range on six
// pages: distance, time, hours of the day, fuel, fuel cost and behaviour.
class KSDRReportViewController : public KSStatReportController {
public:
    ~KSDRReportViewController() override;

    // The index is the page's place in pageIdentifiers; callers must check the result, as
    // fillPages does, before using the page.
    std::shared_ptr<KSDRReportDistanceTableViewController> distController() const {
        return pageAs<KSDRReportDistanceTableViewController>(0);
    }
    std::shared_ptr<KSDRReportTimeTableViewController> timeController() const {
        return pageAs<KSDRReportTimeTableViewController>(1);
    }
    std::shared_ptr<KSDRReportTimeSegmentTableViewController> timeSegmentController() const {
        return pageAs<KSDRReportTimeSegmentTableViewController>(2);
    }
    std::shared_ptr<KSDRReportGasTableViewController> gasController() const {
        return pageAs<KSDRReportGasTableViewController>(3);
    }
    std::shared_ptr<KSDRReportGasSpendTableViewController> gasSpendController() const {
        return pageAs<KSDRReportGasSpendTableViewController>(4);
    }
    // Last page, at index 5; fillPages feeds it through this accessor because its loop over the
    // sample tables stops at index 4.
    std::shared_ptr<KSDRReportBehaveTableViewController> behaveController() const {
        return pageAs<KSDRReportBehaveTableViewController>(5);
    }

protected:
    std::string titleKey() const override { return "KSDRReportViewController_title"; }
    std::string sceneName() const override { return "mgr_dr"; }
    std::vector<std::string> pageIdentifiers() const override;
    std::vector<std::string> segmentKeys() const override;
    std::string emptyKey() const override { return "KSDRReportStatSampleNull"; }
    bool beginSearch(const _DEZUVUuid_t& vehicle) override;
    void endSearch(const _DEZUVUuid_t& vehicle) override;
    // Feeds the pages and returns the number of samples the service counted.
    int fillPages(const _DEZUVUuid_t& vehicle) override;
};
