/*
 * Keeps what a vehicle's sub-managers share and derives the vehicle folder from the core tools and
 * the uuid, whose setters may come in either order because the call that completes the pair builds
 * the folder.
 */
#include "core/link/CVehicleToolBox.h"

#include <cstring>

#include "core/foundation/CToolBox.h"

namespace Obd2Core {

CVehicleToolBox::CVehicleToolBox()
    : m_pVDAMgr(nullptr), m_pSampleMgr(nullptr), m_pCoreTools(nullptr), m_uuid{}, m_szVehicleDir{},
      m_nKeepDays(0), m_pPSChunnel(nullptr), m_pOSChunnel(nullptr), m_setting{}, m_pVIMgr(nullptr)
{
}

CVehicleToolBox::~CVehicleToolBox() = default;

void CVehicleToolBox::SetCoreTools(CToolBox* tools)
{
    m_pCoreTools = tools;
    BuildVehicleDir();
}

void CVehicleToolBox::SetUuid(const _taguuid_t* uuid)
{
    if (uuid == nullptr) {
        std::memset(&m_uuid, 0, sizeof(m_uuid));
    } else {
        std::memcpy(&m_uuid, uuid, sizeof(m_uuid));
    }
    BuildVehicleDir();
}

void CVehicleToolBox::BuildVehicleDir()
{
    static const _taguuid_t kZero{};
    // Until both the tools and a non-zero uuid are there, the folder text stays as it was, which
    // is empty after construction.
    if (m_pCoreTools == nullptr || std::memcmp(&m_uuid, &kZero, sizeof(m_uuid)) == 0) {
        return;
    }
    char path[SYS_MAX_PATH] = {0};
    SysMakeUuidPath(m_pCoreTools->GetDataDir(), "vehicle_%s/", &m_uuid, path);
    std::memcpy(m_szVehicleDir, path, sizeof(m_szVehicleDir));
}

} // namespace Obd2Core
