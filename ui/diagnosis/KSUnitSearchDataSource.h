#pragma once

#include <string>

#include "client/facade/DEZUVTypes.h"
#include "ui/diagnosis/KSStoreItem.h"

class DEZUVSearchDelegate;

// What the store list asks of the data source of its kind: the results kept
// so far, the user's use of them, and the paged search. Main thread only.
class KSUnitSearchDataSource {
public:
    virtual ~KSUnitSearchDataSource() = default;
    virtual bool isUnitInfoHasImage() = 0;
    virtual int getUsedUnitCntFromCurVehicle() = 0;
    virtual int getSearchRetSortKind() = 0;
    // Nothing before the first answer of a search.
    virtual DEZUVDate getSearchRetLastTime() = 0;
    virtual int getSearchRetUnitCnt() = 0;
    virtual DEZUVText getSearchRetUnitPicByIdx(int idx) = 0;
    virtual DEZUVText getSearchRetUnitTitleByIdx(int idx) = 0;
    virtual DEZUVText getSearchRetUnitDescByIdx(int idx) = 0;
    virtual std::string getSearchRetUnitVehicleTypeByIdx(int idx) = 0;
    virtual KSStoreItem getSearchRetUnitInfoByIdx(int idx) = 0;
    virtual bool isUseUnit(int idx) = 0;
    // False for a row whose entry the store could not give: it opens nothing.
    virtual bool isUnitReadable(int) { return true; }
    // Starts a new search and drops the kept result; false when refused.
    virtual bool beginSearch(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) = 0;
    virtual bool nextSearch() = 0;
    // Ends the search and forgets the delegate.
    virtual void endSearch() = 0;
    virtual std::string getControllerTitle() = 0;
};
