/*
 * Runs the drive-record search through the shared report services and hands its samples to the six
 * pages. beginSearch starts it with the date range and time span, fillPages reads the result and
 * feeds the pages, and endSearch closes it.
 */
#include "ui/records/KSDRReportViewController.h"

#include "ui/records/KSReportServices.h"

std::vector<std::string> KSDRReportViewController::pageIdentifiers() const {
    return {"KSDRReportDistanceTableViewController", "KSDRReportTimeTableViewController",
            "KSDRReportTimeSegmentTableViewController", "KSDRReportGasTableViewController",
            "KSDRReportGasSpendTableViewController", "KSDRReportBehaveTableViewController"};
}

std::vector<std::string> KSDRReportViewController::segmentKeys() const {
    return {"KSDRReportSegDistance", "KSDRReportSegTime", "KSDRReportSegTimeSegment",
            "KSDRReportSegGas",      "KSDRReportSegGasSpend", "KSDRReportSegBehave"};
}

// Called here rather than left to the base's destructor, because a virtual call made there would
// no longer reach this class's endSearch.
KSDRReportViewController::~KSDRReportViewController() { endOpenSearch(); }

bool KSDRReportViewController::beginSearch(const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    // Reports false when the service is not set; a missing date is passed as 0.
    return s.drBeginSearchSamples && s.drBeginSearchSamples(vehicle, beginDate.value_or(0), endDate.value_or(0),
                                                            searchSampleTimeSpan, this);
}

void KSDRReportViewController::endSearch(const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    if (s.drEndSearchSamples) s.drEndSearchSamples(vehicle);
}

int KSDRReportViewController::fillPages(const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    const int count = s.drGetSearchSamplesCnt(vehicle);
    KSDRReportSampleTableController::Samples samples;
    // A counted sample that cannot be read is left out.
    for (int i = 0; i < count; ++i)
        if (auto sample = s.drGetSearchSample(vehicle, i)) samples.push_back(sample);
    // The first five pages share one base and are fed through it; the sixth has its own type and
    // is fed below.
    for (int i = 0; i < 5; ++i) {
        auto page = pageAs<KSDRReportSampleTableController>(i);
        if (!page) continue;
        page->setBeginTime(beginDate);
        page->setEndTime(endDate);
        page->setTimeSpan(searchSampleTimeSpan);
        page->setSampleArray(samples);
        // Comes after the setters, as it formats and reloads from what they stored.
        page->updateDataToUI();
    }
    if (auto behave = behaveController()) {
        behave->setBeginTime(beginDate);
        behave->setEndTime(endDate);
        behave->setTimeSpan(searchSampleTimeSpan);
        behave->setSampleArray(samples);
        behave->updateDataToUI();
    }
    // Counts unreadable samples too: 10 found with 2 unreadable returns 10, though the pages get
    // 8.
    return count;
}
