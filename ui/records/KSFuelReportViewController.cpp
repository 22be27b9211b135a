/*
 * Connects the report to the fuel search of the report services. It starts a search with itself as
 * the receiver, and later reads the found samples once and hands the same list to its pages.
 */
#include "ui/records/KSFuelReportViewController.h"

#include "ui/records/KSReportServices.h"

std::vector<std::string> KSFuelReportViewController::pageIdentifiers() const {
    return {"KSFuelReportTableGasSpendViewController", "KSFuelReportTableGasUseViewController",
            "KSFuelReportTableGasViewController"};
}

std::vector<std::string> KSFuelReportViewController::segmentKeys() const {
    return {"KSFuelReportSegGasSpend", "KSFuelReportSegGasUse", "KSFuelReportSegGas"};
}

// The search holds this object as its receiver, so an open one is ended before the object goes. In
// the base destructor a call to endSearch would no longer reach this class.
KSFuelReportViewController::~KSFuelReportViewController() { endOpenSearch(); }

bool KSFuelReportViewController::beginSearch(const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    // An unset service counts as a search that did not start; a missing date goes out as 0.
    return s.fuelBeginSearchSamples && s.fuelBeginSearchSamples(vehicle, beginDate.value_or(0), endDate.value_or(0),
                                                                searchSampleTimeSpan, this);
}

void KSFuelReportViewController::endSearch(const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    if (s.fuelEndSearchSamples) s.fuelEndSearchSamples(vehicle);
}

int KSFuelReportViewController::fillPages(const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    const int count = s.fuelGetSearchSamplesCnt(vehicle);
    KSFuelReportTableController::Samples samples;
    // A counted sample that cannot be read is left out.
    for (int i = 0; i < count; ++i)
        if (auto sample = s.fuelGetSearchSample(vehicle, i)) samples.push_back(sample);
    for (int i = 0; i < pageCount(); ++i)
        if (auto page = pageAs<KSFuelReportTableController>(i))
            page->setReportBeginDate(beginDate, endDate, searchSampleTimeSpan, samples);
    // The service's count, which can exceed the number of samples the pages received.
    return count;
}
