/*
 * Puts the core's skin controller and the cloud family behind one open flag. Open fetches the
 * controller from the core and gives it to the family as well, so listing and removal here and the
 * workers in the family act on the same skins. Reads of listed skins go through Look, which yields
 * a referenced object that the caller converts and releases. Search, download and use are passed
 * to the family. Bad pointers mostly give -4, a closed manager -1 and an unknown id -17.
 */
#include "online/dashboards/COLMgrVISkin.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVISkin.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "online/core/COLMgrCtrl.h"
#include "online/dashboards/OLVISkinConvert.h"

COLMgrVISkin::COLMgrVISkin()
    : m_bOpened(0), m_pCtrl(nullptr), m_pCoreOverride(nullptr), m_pStorageOverride(nullptr)
{
}

COLMgrVISkin::~COLMgrVISkin() { Close(); }

// An override wins over the shared controller. Without either the result is null, which Open turns
// into -1.
Obd2Core::ICtrl* COLMgrVISkin::Core() const
{
    if (m_pCoreOverride != nullptr) {
        return m_pCoreOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

IOLCBSMgrSink* COLMgrVISkin::Storage() const
{
    if (m_pStorageOverride != nullptr) {
        return m_pStorageOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetStorage() : nullptr;
}

int COLMgrVISkin::Open(int online, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        // A second Open is refused with -1 and leaves the running family as it is.
        return -1;
    }
    Obd2Core::ICtrl* core = Core();
    Obd2Core::IVISkinCtrl* ctrl = nullptr;
    if (core == nullptr || core->GetVISkinCtrl(&ctrl) != 0 || ctrl == nullptr) {
        return -1;  // no open core: stays closed
    }
    // The members are set only after the controller has been obtained, so a failed Open leaves
    // nothing to undo and can be tried again.
    m_pCtrl = ctrl;
    m_family.Open(online, ctrl, COLUnitKindVISkin::Storage(Storage()));
    m_bOpened = 1;
    return 0;
}

// Tells open from closed and does nothing else; the family is not called.
int COLMgrVISkin::SetOnline(const tagOLUserLoginResult_t*) { return m_bOpened != 0 ? 0 : -1; }

int COLMgrVISkin::Close()
{
    if (m_bOpened != 0) {
        // The flag falls first, so a call arriving while the family closes is refused. The
        // controller pointer is cleared last, because the family was opened on that same
        // controller.
        m_bOpened = 0;
        m_family.Close();  // a search still open is not stored
        m_pCtrl = nullptr;
    }
    return 0;
}

// The download worker and the search worker, both on every turn.
int COLMgrVISkin::Run() { return m_bOpened != 0 ? m_family.Run() : 10; }

int COLMgrVISkin::Look(const _taguuid_t* id, int position, Obd2Core::IUnitBase** out)
{
    *out = nullptr;
    // A non-null id decides the lookup and position is then ignored, which is why callers with an
    // id can pass 0.
    int ret = id != nullptr ? m_pCtrl->GetUnitByUuid(*id, out) : m_pCtrl->GetUnitByIdx(position, out);
    if (ret != 0 || *out == nullptr) {
        if (*out != nullptr) {
            (*out)->Release();
            *out = nullptr;
        }
        // The core's own code goes first. Success without an object becomes -17 for an id and -4
        // for a position.
        return ret != 0 ? ret : (id != nullptr ? -17 : -4);
    }
    return 0;
}

int COLMgrVISkin::GetSkinCnt(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->GetUnitCount(out) : -1;
}

int COLMgrVISkin::GetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    Obd2Core::IUnitBase* skin = nullptr;
    int ret = Look(nullptr, position, &skin);
    if (ret == 0) {
        OLVISkinIdxInfoFromCore(skin, out);
        skin->Release();
    }
    return ret;
}

int COLMgrVISkin::GetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out)
{
    if (id == nullptr || out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    Obd2Core::IUnitBase* skin = nullptr;
    int ret = Look(id, 0, &skin);
    if (ret == 0) {
        OLVISkinIdxInfoFromCore(skin, out);
        skin->Release();
    }
    return ret;
}

namespace {

int FillInfo(Obd2Core::IUnitBase* unit, tagOLVISkinInfo_t* out)
{
    // The cast takes no new reference, so the caller still releases the unit once, also after -17.
    auto* skin = dynamic_cast<Obd2Core::IVISkin*>(unit);
    if (skin == nullptr) {
        return -17;
    }
    OLVISkinInfoFromCore(skin, out);
    return 0;
}

}  // namespace

int COLMgrVISkin::GetSkinInfoAtIdx(int position, tagOLVISkinInfo_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    Obd2Core::IUnitBase* skin = nullptr;
    int ret = Look(nullptr, position, &skin);
    if (ret == 0) {
        ret = FillInfo(skin, out);
        skin->Release();
    }
    return ret;
}

int COLMgrVISkin::GetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out)
{
    if (id == nullptr || out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    Obd2Core::IUnitBase* skin = nullptr;
    int ret = Look(id, 0, &skin);
    if (ret == 0) {
        ret = FillInfo(skin, out);
        skin->Release();
    }
    return ret;
}

int COLMgrVISkin::BeginSearchSkins(int sortKind, int pageSize, IOLIFSearchSink* sink)
{
    // The sink and page size are not tested here but go to the search worker as given.
    return m_bOpened != 0 ? m_family.Search()->Begin(sortKind, pageSize, sink) : -1;
}

int COLMgrVISkin::NextSearchSkins() { return m_bOpened != 0 ? m_family.Search()->Next() : -1; }

int COLMgrVISkin::EndSearchSkins() { return m_bOpened != 0 ? m_family.Search()->End() : -1; }

int COLMgrVISkin::UseSkin(const _taguuid_t* id)
{
    if (id == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_family.Install(id) : -1;
}

int COLMgrVISkin::RemoveSkin(const _taguuid_t* id)
{
    if (id == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    // Only a skin the account lists goes to the core.
    int has = 0;
    int ret = m_pCtrl->IsHasUnit(*id, &has);
    if (ret != 0) {
        return ret;
    }
    if (has == 0) {
        // The same code that Look gives for an id without a skin.
        return -17;
    }
    return m_pCtrl->RemoveUnit(*id);
}

int COLMgrVISkin::GetSearchSkinsCnt(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    *out = m_family.Search()->GetUnitCnt();
    return 0;
}

int COLMgrVISkin::GetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_family.Search()->GetUnitIdxInfoAtIdx(position, out) : -1;
}

int COLMgrVISkin::GetSearchSkinsLastTime(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    *out = m_family.Search()->GetSearchTime();
    return 0;
}

int COLMgrVISkin::GetSearchSkinsLastSortKind(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    *out = m_family.Search()->GetSortKind();
    return 0;
}

int COLMgrVISkin::BeginDownloadSkin(const _taguuid_t* id, IOLIFSearchSink* sink)
{
    if (id == nullptr || sink == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_family.Download()->Begin(id, sink) : -1;
}

int COLMgrVISkin::EndDownloadSkin() { return m_bOpened != 0 ? m_family.Download()->End() : -1; }
