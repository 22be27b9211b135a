/*
 * Abstract interface to store the units of one skin search and read them back by index or id, each
 * with a picture path and a unit file path.
 */
#pragma once
// The open account's cache of the last skin search (CStoCtrlVISkin). The same
// operations as the meter-board cache (IOLCBSMgrSinkVI.h) in another slot
// order: the search time at 3, the count at 4.
#include "online/storage/StoSearchRecords.h"

// A pointer to this type must not be cast to or from IOLCBSMgrSinkVI, although the method names
// match. A call to GetSearchUnitCnt compiled for that interface uses slot 3, which here gives the
// search time, and its GetSearchUnitAt at slot 4 would reach the count.
class IOLCBSMgrSinkVISkin {
public:
    virtual void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units,
                                  const char* const* picPaths, const char* const* unitPaths) = 0;  // 0
    virtual int HasSearchUnitRet() = 0;                                                          // 1
    virtual int GetSearchUnitSortKind() = 0;                                                     // 2
    virtual int GetSearchUnitTime() = 0;                                                         // 3
    virtual int GetSearchUnitCnt() = 0;                                                          // 4
    virtual const tagStoSearchUnitItem_t* GetSearchUnitAt(int index) = 0;                        // 5
    virtual const char* GetSearchUnitPicAt(int index) = 0;                                       // 6
    virtual const char* GetSearchUnitPicById(const _taguuid_t* id) = 0;                          // 7
    virtual const char* GetSearchUnitFileAt(int index) = 0;                                      // 8
    virtual const char* GetSearchUnitFileById(const _taguuid_t* id) = 0;                         // 9
    virtual int HasSearchUnitFileAt(int index) = 0;                                              // 10
    virtual int HasSearchUnitFileById(const _taguuid_t* id) = 0;                                 // 11

protected:
    ~IOLCBSMgrSinkVISkin() = default;
};
