/*
 * Defines the calls for finding, fetching and reading reports, each answering an int code and
 * writing its data through out pointers. A search or download is opened with a Begin call that
 * takes a sink, and closed by its own End. Reading the content of a report goes through
 * BeginRelReport, which ties one report to the getters from slot 11 on. Those getters take no
 * report id, so they depend on that earlier call.
 */
#pragma once
// Diagnosis reports: the paged search (cloud online, the vehicle's store
// offline), the download of one report, the related report with its getters
// and title. Slots in this order.
#include <cstdint>

#include "online/core/OLIFMonitorRecords.h"
#include "online/dashboards/OLDiagRecords.h"

class IOLIFSearchSink;

class IOLIFDiagReportMgr {
public:
    // The filter given here can be read back with slot 6, which has an out for the vehicle, the
    // unit and both times, but not for receiveCount or the sink.
    virtual int BeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime,
                                   int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink) = 0;      // 0
    virtual int NextSearchReports() = 0;                                                                    // 1
    virtual int EndSearchReports() = 0;                                                                     // 2
    virtual int GetSearchReportsCnt(int32_t* out) = 0;                                                      // 3
    virtual int GetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out) = 0;                        // 4
    virtual int GetSearchReportsLastTime(int32_t* out) = 0;                                                 // 5
    virtual int GetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime,
                                      int32_t* endTime) = 0;                                                // 6
    // Separate from the search: it has its own sink argument and its own End.
    virtual int BeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report,
                                    IOLIFSearchSink* sink) = 0;                                             // 7
    virtual int EndDownloadReport() = 0;                                                                    // 8
    // Unlike the two Begin calls above it takes no sink, so its outcome is the returned code.
    virtual int BeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report) = 0;  // 9
    virtual int EndRelReport() = 0;                                                                         // 10
    virtual int GetRelReportInfo(tagOLDiagReportInfo_t* out) = 0;                                           // 11
    virtual int SetRelReportTitle(const char16_t* title) = 0;                                               // 12
    // Slots 13 to 21 match the Cur getters at the same slots of IOLIFDiagVehicleUnitMgr, which
    // read the report being made; keep both sets in step.
    virtual int GetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out) = 0;                    // 13
    virtual int GetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index,
                                                        tagOLDiagModeItemValue_t* out) = 0;                 // 14
    virtual int IsRelModeReportOK(int32_t* out) = 0;                                                        // 15
    virtual int GetRelTraceReportSpendMilliSecond(int32_t* out) = 0;                                        // 16
    virtual int GetRelTraceReportCheckItemCnt(int32_t* out) = 0;                                            // 17
    virtual int GetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out) = 0;                // 18
    // Takes an item where slot 18 takes an index, so the two numbers must not be swapped.
    virtual int GetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out) = 0;            // 19
    virtual int GetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out) = 0;             // 20
    virtual int GetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out) = 0;           // 21

protected:
    // Protected and not virtual: the interface is borrowed, and its owner destroys the concrete
    // object.
    ~IOLIFDiagReportMgr() = default;
};
