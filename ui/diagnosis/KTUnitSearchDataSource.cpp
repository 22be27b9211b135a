/*
 * Keeps a local copy of the rows a paged store search has delivered and answers the list's
 * questions from it. The object registers itself with the store service as the search's delegate,
 * updates its rows on each event and only then passes the event on, so the outer delegate reads
 * current data. Items, vehicle texts and readable flags lie in three parallel vectors that must
 * grow and shrink together, since an index is checked against the items alone.
 */
#include "ui/diagnosis/KTUnitSearchDataSource.h"

#include "ui/diagnosis/KSUnitStoreServices.h"
#include "ui/shell/StaticTools.h"

namespace {

// A unit made for no car model in particular says so as its detail does,
// not as a form's unchosen model would.
std::string vehicleTypeText(uint32_t type) {
    if (type == 0) return StaticTools::getUILocalString("KSUnitSearchUnitNoVehicleTitle");
    return KSUnitStoreServices::shared().getVehicleTypeDesc(type);
}

}  // namespace

KTUnitSearchDataSource::KTUnitSearchDataSource(int kind, bool hasImage, std::string titleKey)
    : m_kind(kind), m_hasImage(hasImage), m_titleKey(std::move(titleKey)) {}

KTUnitSearchDataSource::~KTUnitSearchDataSource() {
    // The manager must not call a data source that is gone.
    if (outDelegate) KSUnitStoreServices::shared().endSearch(m_kind);
}

int KTUnitSearchDataSource::getUsedUnitCntFromCurVehicle() {
    auto& s = KSUnitStoreServices::shared();
    return s.cntInVehicle(m_kind, s.curSelVehicle());
}

DEZUVText KTUnitSearchDataSource::getSearchRetUnitPicByIdx(int idx) {
    if (!m_hasImage || !valid(idx)) return std::nullopt;
    return retIdxInfos[idx].samplePicFilePath;
}

DEZUVText KTUnitSearchDataSource::getSearchRetUnitTitleByIdx(int idx) {
    return valid(idx) ? retIdxInfos[idx].title : std::nullopt;
}

// A unit already in use gets the notice on a line of its own above its description; a missing
// description counts as empty there.
DEZUVText KTUnitSearchDataSource::getSearchRetUnitDescByIdx(int idx) {
    if (!valid(idx) || !retReadable[idx]) return std::nullopt;
    const DEZUVText& desc = retIdxInfos[idx].desc;
    if (!isUseUnit(idx)) return desc;
    return StaticTools::getUILocalString("KSAlreadyUse") + "\n" + desc.value_or("");
}

std::string KTUnitSearchDataSource::getSearchRetUnitVehicleTypeByIdx(int idx) {
    return valid(idx) ? retVehicleTypes[idx] : std::string();
}

// An index out of range gives a blank item that still carries this source's kind.
KSStoreItem KTUnitSearchDataSource::getSearchRetUnitInfoByIdx(int idx) {
    return valid(idx) ? retIdxInfos[idx] : KSStoreItem{m_kind};
}

bool KTUnitSearchDataSource::isUnitReadable(int idx) { return valid(idx) && retReadable[idx]; }

bool KTUnitSearchDataSource::isUseUnit(int idx) {
    if (!valid(idx) || !retReadable[idx]) return false;
    auto& s = KSUnitStoreServices::shared();
    const _DEZUVUuid_t& id = retIdxInfos[idx].uuid;
    return s.isUseParent(m_kind, id) || s.has(m_kind, id);
}

// Earlier rows are dropped only after the service has accepted the search, so a refused one leaves
// rows, sort kind and delegate as they were.
bool KTUnitSearchDataSource::beginSearch(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) {
    if (!KSUnitStoreServices::shared().beginSearch(m_kind, sortKind, recvCnt, this)) return false;
    retIdxInfos.clear();
    retVehicleTypes.clear();
    retReadable.clear();
    retLastDate.reset();
    retSortKind = sortKind;
    outDelegate = delegate;
    return true;
}

bool KTUnitSearchDataSource::nextSearch() { return KSUnitStoreServices::shared().nextSearch(m_kind); }

// Stops the forwarding but keeps the rows, which can still be read afterwards.
void KTUnitSearchDataSource::endSearch() {
    KSUnitStoreServices::shared().endSearch(m_kind);
    outDelegate = nullptr;
}

std::string KTUnitSearchDataSource::getControllerTitle() { return StaticTools::getUILocalString(m_titleKey); }

void KTUnitSearchDataSource::extendResults() {
    auto& s = KSUnitStoreServices::shared();
    retSortKind = s.searchSortKind(m_kind);
    retLastDate = s.searchLastTime(m_kind);
    const int n = s.searchCnt(m_kind);
    // Only the new tail is fetched: with 20 rows held and a count of 30, places 20 to 29 are read.
    // A count that has not grown adds nothing.
    for (int i = static_cast<int>(retIdxInfos.size()); i < n; ++i) {
        KSStoreItem item{m_kind};
        // An entry the store could not give keeps its row, so the rows stay
        // at the store's places, and the row says it could not be read.
        const bool readable = s.searchItem(m_kind, i, &item);
        if (!readable) {
            item = KSStoreItem{m_kind};
            item.title = StaticTools::getUILocalString("KSStoreItemUnreadable");
        }
        // Set again because searchItem was handed the whole item and may have changed its kind.
        item.kind = m_kind;
        retVehicleTypes.push_back(readable ? vehicleTypeText(item.vehicleType) : std::string());
        retIdxInfos.push_back(std::move(item));
        retReadable.push_back(readable);
    }
}

void KTUnitSearchDataSource::onFinished(int result) {
    // Results 0 and 5 take in new rows; any other leaves them alone, yet the delegate hears of
    // each result.
    if (result == 0 || result == 5) extendResults();
    if (outDelegate) outDelegate->onFinished(result);
}

void KTUnitSearchDataSource::onPicUpdate(int index, bool wholeFinished) {
    if (valid(index)) {
        KSStoreItem item{m_kind};
        // If the entry cannot be read now, the row keeps what it had. A row that was unreadable
        // until now also gets its vehicle text, which had been left empty, and becomes readable.
        if (KSUnitStoreServices::shared().searchItem(m_kind, index, &item)) {
            item.kind = m_kind;
            if (!retReadable[index])
                retVehicleTypes[index] = vehicleTypeText(item.vehicleType);
            retIdxInfos[index] = std::move(item);
            retReadable[index] = true;
        }
    }
    if (outDelegate) outDelegate->onPicUpdate(index, wholeFinished);
}
