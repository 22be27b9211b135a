#pragma once
// The open account's cache of the last meter-board unit search (CStoCtrlVI).
// Path arrays hold narrow paths; an entry may be null or empty. Pointers point
// into the cache and stay valid until its next store or drop: copy at once.
// An index outside 0 to count - 1 gives null (or 0).
#include "online/storage/StoSearchRecords.h"

class IOLCBSMgrSinkVI {
public:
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

protected:
    ~IOLCBSMgrSinkVI() = default;
};
