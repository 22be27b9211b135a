/*
 * Abstract interface to store the units of one warning search with their sort kind and search
 * time, and to read them back by index or id.
 */
#pragma once
// The open account's cache of the last warning-unit search (CStoCtrlWarn).
// Warning units come without pictures; the path array may be null (no files).
#include "online/storage/StoSearchRecords.h"

class IOLCBSMgrSinkWarn {
public:
    // Takes tagOLCBNUnitIdx_t, not the record with a picture used by the other unit caches, so
    // their arrays cannot be passed here.
    virtual void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdx_t* units,
                                  const char* const* unitPaths) = 0;                   // 0
    virtual int HasSearchUnitRet() = 0;                                                // 1
    virtual int GetSearchUnitSortKind() = 0;                                           // 2
    virtual int GetSearchUnitCnt() = 0;                                                // 3
    virtual const tagStoSearchWarnUnitItem_t* GetSearchUnitAt(int index) = 0;          // 4
    // With no picture methods before it, the file path sits at slot 5, where the meter-board
    // interface has the picture path.
    virtual const char* GetSearchUnitFileAt(int index) = 0;                            // 5
    virtual const char* GetSearchUnitFileById(const _taguuid_t* id) = 0;               // 6
    virtual int HasSearchUnitFileAt(int index) = 0;                                    // 7
    virtual int HasSearchUnitFileById(const _taguuid_t* id) = 0;                       // 8
    virtual int GetSearchUnitTime() = 0;                                               // 9

protected:
    ~IOLCBSMgrSinkWarn() = default;
};
