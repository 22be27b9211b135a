/*
 * Abstract interface through which callers store and read back two search results, one of
 * diagnosis units and one of diagnosis reports. Each half has a single Set method that takes the
 * whole result at once, and Has and Get methods that read it back by index or by id. It holds no
 * data; the implementing class does.
 */
#pragma once
// The open account's caches of the last diagnosis-unit search (slots 0-11, as
// the meter-board cache) and the last diagnosis-report search (12-24).
#include "online/storage/StoSearchRecords.h"

// The compiler numbers virtual methods in the order they are declared, so the slot numbers at the
// line ends hold only while no method is inserted, removed or moved. Code built against an older
// order would call the wrong method.
class IOLCBSMgrSinkDiag {
public:
    // The arrays run in parallel, as CStoSearchUnitCache reads them: picPaths[i] and unitPaths[i]
    // belong to units[i].
    virtual void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units,
                                  const char* const* picPaths, const char* const* unitPaths) = 0;  // 0
    virtual int HasSearchUnitRet() = 0;                                                          // 1
    virtual int GetSearchUnitSortKind() = 0;                                                     // 2
    virtual int GetSearchUnitCnt() = 0;                                                          // 3
    virtual const tagStoSearchUnitItem_t* GetSearchUnitAt(int index) = 0;                        // 4
    virtual const char* GetSearchUnitPicAt(int index) = 0;                                       // 5
    virtual const char* GetSearchUnitPicById(const _taguuid_t* id) = 0;                          // 6
    virtual const char* GetSearchUnitFileAt(int index) = 0;                                      // 7
    virtual const char* GetSearchUnitFileById(const _taguuid_t* id) = 0;                         // 8
    virtual int HasSearchUnitFileAt(int index) = 0;                                              // 9
    virtual int HasSearchUnitFileById(const _taguuid_t* id) = 0;                                 // 10
    virtual int GetSearchUnitTime() = 0;                                                         // 11

    // The vehicle, unit and time range of the query are passed with the result and read back
    // through slots 14 to 17, so a caller can tell which search the kept reports answer.
    virtual void SetSearchReportRet(const _taguuid_t* vehicle, const _taguuid_t* unit, int beginTime, int endTime,
                                    int searchTime, int count, const tagOLCBNDiagReport_t* reports,
                                    const char* const* reportPaths) = 0;                         // 12
    virtual int HasSearchReportRet() = 0;                                                        // 13
    virtual const _taguuid_t* GetSearchReportVehicle() = 0;                                      // 14
    virtual const _taguuid_t* GetSearchReportUnit() = 0;                                         // 15
    virtual int GetSearchReportBeginTime() = 0;                                                  // 16
    virtual int GetSearchReportEndTime() = 0;                                                    // 17
    virtual int GetSearchReportCnt() = 0;                                                        // 18
    virtual int GetSearchReportTime() = 0;                                                       // 19
    virtual const tagStoSearchReportItem_t* GetSearchReportAt(int index) = 0;                    // 20
    virtual const char* GetSearchReportFileAt(int index) = 0;                                    // 21
    virtual const char* GetSearchReportFileById(const _taguuid_t* id) = 0;                       // 22
    virtual int HasSearchReportFileAt(int index) = 0;                                            // 23
    virtual int HasSearchReportFileById(const _taguuid_t* id) = 0;                               // 24

protected:
    // Protected and not virtual, so deleting through a pointer to this interface does not compile
    // and the destructor takes no slot. The object has to be destroyed through its own class.
    ~IOLCBSMgrSinkDiag() = default;
};
