/*
 * Supplies the fuel side of a statistics report: its texts, its scene, its list of pages and the
 * steps that begin a search, fill the pages and end the search. The accessors look a page up by
 * its index and type.
 */
#pragma once

#include "ui/records/KSFuelReportTableGasSpendViewController.h"
#include "ui/records/KSFuelReportTableGasUseViewController.h"
#include "ui/records/KSFuelReportTableGasViewController.h"
#include "ui/records/KSStatReportController.h"

// The fuel statistics of the current vehicle over a date range on three
// pages: spend, use and consumption.
class KSFuelReportViewController : public KSStatReportController {
public:
    ~KSFuelReportViewController() override;

    // The index has to match the page's place in pageIdentifiers; reordering that list without
    // these accessors would pair an index with the wrong type.
    std::shared_ptr<KSFuelReportTableGasSpendViewController> fuelGasSpendController() const {
        return pageAs<KSFuelReportTableGasSpendViewController>(0);
    }
    std::shared_ptr<KSFuelReportTableGasUseViewController> fuelGasUseController() const {
        return pageAs<KSFuelReportTableGasUseViewController>(1);
    }
    std::shared_ptr<KSFuelReportTableGasViewController> fuelGasController() const {
        return pageAs<KSFuelReportTableGasViewController>(2);
    }

protected:
    std::string titleKey() const override { return "KSFuelReportViewController_title"; }
    std::string sceneName() const override { return "mgr_fuel"; }
    std::vector<std::string> pageIdentifiers() const override;
    std::vector<std::string> segmentKeys() const override;
    std::string emptyKey() const override { return "KSFuelReportStatSampleNull"; }
    bool beginSearch(const _DEZUVUuid_t& vehicle) override;
    void endSearch(const _DEZUVUuid_t& vehicle) override;
    // Returns the number of samples the service counted. At 0 the pages still receive the range,
    // with an empty list, and so replace what they showed before.
    int fillPages(const _DEZUVUuid_t& vehicle) override;
};
