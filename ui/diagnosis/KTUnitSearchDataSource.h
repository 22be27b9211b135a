#pragma once

#include <string>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "ui/diagnosis/KSUnitSearchDataSource.h"

// The data source of one store kind over the facade's paged search: keeps the
// results received so far (with the text of each vehicle type at the same
// index) and forwards every search event to the store list while a search of
// its own runs. The four kinds differ only in the kind, pictures and title,
// so they share this class.
class KTUnitSearchDataSource : public KSUnitSearchDataSource, public DEZUVSearchDelegate {
public:
    KTUnitSearchDataSource(int kind, bool hasImage, std::string titleKey);
    ~KTUnitSearchDataSource() override;

    int kind() const { return m_kind; }

    bool isUnitInfoHasImage() override { return m_hasImage; }
    int getUsedUnitCntFromCurVehicle() override;
    int getSearchRetSortKind() override { return retSortKind; }
    DEZUVDate getSearchRetLastTime() override { return retLastDate; }
    int getSearchRetUnitCnt() override { return static_cast<int>(retIdxInfos.size()); }
    DEZUVText getSearchRetUnitPicByIdx(int idx) override;
    DEZUVText getSearchRetUnitTitleByIdx(int idx) override;
    DEZUVText getSearchRetUnitDescByIdx(int idx) override;
    std::string getSearchRetUnitVehicleTypeByIdx(int idx) override;
    KSStoreItem getSearchRetUnitInfoByIdx(int idx) override;
    bool isUseUnit(int idx) override;
    bool isUnitReadable(int idx) override;
    bool beginSearch(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) override;
    bool nextSearch() override;
    void endSearch() override;
    std::string getControllerTitle() override;

    void onFinished(int result) override;
    void onPicUpdate(int index, bool wholeFinished) override;

    std::vector<KSStoreItem> retIdxInfos;
    std::vector<std::string> retVehicleTypes;
    // Per row: false where the store could not give the entry.
    std::vector<bool> retReadable;
    int retSortKind = 1;
    DEZUVDate retLastDate;
    DEZUVSearchDelegate* outDelegate = nullptr;

private:
    bool valid(int idx) const { return idx >= 0 && idx < static_cast<int>(retIdxInfos.size()); }
    void extendResults();

    int m_kind;
    bool m_hasImage;
    std::string m_titleKey;
};
