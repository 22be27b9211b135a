/*
 * Runs a state machine that takes one vehicle at a time through its group, its logo and its
 * members' photos. Run acts only in the three ask states, sending one request and moving to the
 * matching wait state; the completion then stores the result and picks the next ask state. Both
 * sides work under m_hMutex, and m_nRequestId ties a completion to the step that waits for it.
 * m_nRetry counts the failures of the current step and is cleared when the loader moves on.
 */
#include "online/accounts/COLWorkerUserGroupLoader.h"

#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLSafeFileName.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/net/COLCBNActionGroupDownloadLogo.h"
#include "online/core/net/COLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/COLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/CSysAutoLock.h"

COLWorkerUserGroupLoader::COLWorkerUserGroupLoader(int online, IOLCBSMgrSinkUser* user, const char16_t* account)
    : m_hMutex(SysCreateMutex()), m_nState(kDone), m_nRequestId(0), m_bOnline(online != 0 ? 1 : 0), m_pUser(user),
      m_szAccount{}, m_nVehicle(0), m_group{}, m_nMember(0), m_nRetry(0)
{
    OLCopyName(m_szAccount, 64, account);
    int count = user != nullptr ? user->GetVehicleCnt() : 0;
    for (int i = 0; i < count; ++i) {
        const tagOLCBNVehicleInfo_t* v = user->GetVehicleAt(i);
        if (v != nullptr) {
            m_vehicles.push_back(v->base.vehicleId);
        }
    }
    // Without a user the id list is empty, so the loader starts as done. Start or AddVehicle can
    // wake it later.
    m_nState = m_bOnline != 0 && !m_vehicles.empty() ? kAskGroup : kDone;
}

COLWorkerUserGroupLoader::~COLWorkerUserGroupLoader()
{
    // Cancelled first, because a completion would use the group and the mutex released below.
    if (m_nRequestId != 0 && OLGetNetActionMgr() != nullptr) {
        OLGetNetActionMgr()->CancelAction(m_nRequestId);
    }
    OLFreeCBNSPGroup(&m_group);
    SysCloseMutex(m_hMutex);
}

int COLWorkerUserGroupLoader::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerUserGroupLoader::GetVehicleIndex()
{
    CSysAutoLock lock(m_hMutex);
    return m_nVehicle;
}

void COLWorkerUserGroupLoader::Start()
{
    CSysAutoLock lock(m_hMutex);
    m_bOnline = 1;
    // A loader still at work keeps its place. After a full pass the index still names the last
    // vehicle, so a new start goes on from that one, not from 0.
    if (!m_vehicles.empty() && m_nState == kDone) {
        if (m_nVehicle >= static_cast<int>(m_vehicles.size())) {
            m_nVehicle = 0;
        }
        m_nRetry = 0;
        m_nState = kAskGroup;
    }
}

void COLWorkerUserGroupLoader::AddVehicle(const _taguuid_t* vehicle)
{
    CSysAutoLock lock(m_hMutex);
    if (vehicle == nullptr) {
        return;
    }
    for (const _taguuid_t& id : m_vehicles) {
        if (SysMemCmp(&id, vehicle, sizeof(id)) == 0) {
            return;
        }
    }
    m_vehicles.push_back(*vehicle);
    // A loader still at work meets the new vehicle after the others; a
    // finished one starts on it. Offline, Start takes it along later.
    if (m_nState == kDone && m_bOnline != 0) {
        // The loader goes straight to the new vehicle: with two known vehicles the third gets
        // index 2, and the finished ones are not asked for again.
        m_nVehicle = static_cast<int>(m_vehicles.size()) - 1;
        m_nRetry = 0;
        m_nMember = 0;
        m_nState = kAskGroup;
    }
}

int COLWorkerUserGroupLoader::Run()
{
    CSysAutoLock lock(m_hMutex);
    if (m_pUser == nullptr || m_bOnline == 0) {
        return 10;
    }
    switch (m_nState) {
    case kAskGroup:
        SendGroup();
        return 0;
    case kAskLogo:
        // No request went out, so no completion will come; the state has to be moved on here or
        // the loader would try the same picture on every turn.
        if (!SendPicture(true)) {
            AfterLogo();
        }
        return 0;
    case kAskPhoto:
        if (!SendPicture(false)) {
            AfterPhoto();
        }
        return 0;
    default:
        return 10;
    }
}

void COLWorkerUserGroupLoader::SendGroup()
{
    auto* request = new COLCBNActionGroupSearchMyGroups;
    request->SetParam(m_szAccount, CurVehicle());
    m_nState = kWaitGroup;
    m_nRequestId = OLSendAction(request, this, &OnGroupDone);
    if (m_nRequestId == 0) {
        m_nState = kAskGroup;  // no request manager: asked again on a later step
    }
}

// False means only that the id gives no staging file name. A request that could not be sent still
// answers true, with the ask state put back so that a later Run repeats it.
bool COLWorkerUserGroupLoader::SendPicture(bool logo)
{
    const char16_t* id = logo ? m_group.logoName : m_group.members[m_nMember].portraitName;
    char16_t name[64];
    OLCopyName(name, 64, id);
    char path[512];
    // Picture ids come from the cloud: they name the staging file only in
    // their safe form.
    if (OLUserPortraitStagingFile(name, path) != 0) {
        return false;
    }
    IOLCBNAction* request = nullptr;
    if (logo) {
        auto* r = new COLCBNActionGroupDownloadLogo;
        r->SetParam(name, path);
        request = r;
    } else {
        auto* r = new COLCBNActionGroupDownloadMemberPhoto;
        r->SetParam(name, path);
        request = r;
    }
    int asked = logo ? kAskLogo : kAskPhoto;
    m_nState = logo ? kWaitLogo : kWaitPhoto;
    m_nRequestId = OLSendAction(request, this, logo ? &OnLogoDone : &OnPhotoDone);
    if (m_nRequestId == 0) {
        m_nState = asked;
    }
    return true;
}

void COLWorkerUserGroupLoader::OnGroupDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserGroupLoader*>(param)->GroupDone(request);
}

void COLWorkerUserGroupLoader::OnLogoDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserGroupLoader*>(param)->LogoDone(request);
}

void COLWorkerUserGroupLoader::OnPhotoDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserGroupLoader*>(param)->PhotoDone(request);
}

bool COLWorkerUserGroupLoader::Expect(IOLCBNAction* request, int state)
{
    // The id is compared as well as the state, so a late completion of an earlier request is not
    // taken for the current one. Id 0 means that nothing is pending.
    if (m_nState != state || m_nRequestId == 0 || request == nullptr || request->GetID() != m_nRequestId) {
        return false;
    }
    m_nRequestId = 0;
    return true;
}

void COLWorkerUserGroupLoader::NextVehicle()
{
    OLFreeCBNSPGroup(&m_group);
    m_nRetry = 0;
    m_nMember = 0;
    // With three vehicles, index 2 gives 3 >= 3 and the loader is done. The index stays at 2, so
    // CurVehicle still points into the list.
    if (m_nVehicle + 1 >= static_cast<int>(m_vehicles.size())) {
        m_nState = kDone;
        return;
    }
    ++m_nVehicle;
    m_nState = kAskGroup;
}

int COLWorkerUserGroupLoader::FindMember(int from, bool onlyMissing)
{
    for (int i = from > 0 ? from : 0; i < m_group.memberCount; ++i) {
        if (m_group.members[i].portraitName[0] == 0) {
            continue;
        }
        // Photos are looked up by the member's position in the group, not by photo id. An answer
        // other than 1 counts as missing.
        if (onlyMissing && m_pUser->HasMemberPicFile(CurVehicle(), i) == 1) {
            continue;
        }
        return i;
    }
    return -1;
}

void COLWorkerUserGroupLoader::GroupDone(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    if (!Expect(request, kWaitGroup)) {
        return;
    }
    int code = request->GetRet();
    auto* search = static_cast<IOLCBNActionGroupSearchMyGroups*>(request);
    if (code == -17) {
        // The cloud knows no provider for this vehicle: the stored group goes.
        OLFreeCBNSPGroup(&m_group);
        m_pUser->SetGroup(CurVehicle(), &m_group);
        NextVehicle();
        return;
    }
    OLFreeCBNSPGroup(&m_group);
    if (code != 0 || search->GetGroup() == nullptr || OLCopyCBNSPGroup(search->GetGroup(), &m_group) != 0) {
        OLFreeCBNSPGroup(&m_group);
        // A failing vehicle must not hold up the ones after it.
        if (++m_nRetry >= kGroupTries) {
            NextVehicle();
        } else {
            m_nState = kAskGroup;
        }
        return;
    }
    // Stored before any picture is asked for, so the group is kept even when its pictures fail.
    m_pUser->SetGroup(CurVehicle(), &m_group);
    m_nRetry = 0;
    if (m_group.logoName[0] != 0 && m_pUser->HasGroupPicFile(CurVehicle()) != 1) {
        m_nState = kAskLogo;
        return;
    }
    // Only the first photo is chosen by what is missing; AfterPhoto then takes each later member
    // with a photo id. With four such members and photos 0 and 2 stored, members 1, 2 and 3 are
    // fetched.
    int member = FindMember(0, true);
    if (member >= 0) {
        m_nMember = member;
        m_nState = kAskPhoto;
        return;
    }
    NextVehicle();
}

// Reached after a stored, failed or skipped logo. Members' photos are then fetched even when one
// is already stored.
void COLWorkerUserGroupLoader::AfterLogo()
{
    m_nRetry = 0;
    int member = FindMember(0, false);
    if (member < 0) {
        NextVehicle();
        return;
    }
    m_nMember = member;
    m_nState = kAskPhoto;
}

void COLWorkerUserGroupLoader::AfterPhoto()
{
    // Each photo gets its own full number of tries.
    m_nRetry = 0;
    int member = FindMember(m_nMember + 1, false);
    if (member < 0) {
        NextVehicle();
        return;
    }
    m_nMember = member;
    m_nState = kAskPhoto;
}

void COLWorkerUserGroupLoader::LogoDone(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    if (!Expect(request, kWaitLogo)) {
        return;
    }
    auto* logo = static_cast<IOLCBNActionGroupDownloadLogo*>(request);
    // The count is raised only when another try follows: m_nRetry goes from 0 to 5 over five
    // failures, and at the sixth 5 + 1 < 6 is false, so the loader goes on without the logo.
    if (request->GetRet() != 0 && m_nRetry + 1 < kLogoTries) {
        ++m_nRetry;
        m_nState = kAskLogo;
        return;
    }
    if (request->GetRet() == 0) {
        m_pUser->SetGroupPic(CurVehicle(), logo->GetDstFile());
    }
    AfterLogo();
}

void COLWorkerUserGroupLoader::PhotoDone(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    if (!Expect(request, kWaitPhoto)) {
        return;
    }
    auto* photo = static_cast<IOLCBNActionGroupDownloadMemberPhoto*>(request);
    if (request->GetRet() != 0 && m_nRetry + 1 < kPhotoTries) {
        ++m_nRetry;
        m_nState = kAskPhoto;
        return;
    }
    if (request->GetRet() == 0) {
        // m_nMember still names the member the request was sent for, because it does not change
        // while a photo is awaited.
        m_pUser->SetMemberPic(CurVehicle(), m_nMember, photo->GetDstFile());
    }
    // Also reached after the last failed try, so one bad photo does not hold back the members
    // after it.
    AfterPhoto();
}
