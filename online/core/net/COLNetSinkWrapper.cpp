/*
 * Forwards the back end's operations to a private copy of the cloud client's function table. The
 * constructor copies the table, then builds the group bridges from its parts, giving each this
 * object as owner so that their open calls end together in Stop or the destructor. Head entries
 * are called directly, while the two request operations go through OLNetSinkCall.
 */
#include "online/core/net/COLNetSinkWrapper.h"

#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/IOLCBNActionDownloadDeviceSoftware.h"
#include "online/core/net/IOLCBNActionSearchDeviceVersion.h"
#include "online/core/net/OLNetSinkCall.h"

tagOLCBNSinkMgr_t COLNetSinkWrapper::CopyTable(const tagOLCBNSinkMgr_t* table)
{
    tagOLCBNSinkMgr_t copy;
    // Zeroed first, so a null table leaves null entries and the head operations answer -1.
    SysMemSet(&copy, 0, sizeof(copy));
    if (table != nullptr) {
        SysMemCpy(&copy, table, sizeof(copy));
    }
    return copy;
}

// m_table is declared before the group bridges and so is initialised first; they are built from
// its parts and need it filled.
COLNetSinkWrapper::COLNetSinkWrapper(const tagOLCBNSinkMgr_t* table)
    : m_table(CopyTable(table)),
      m_user(m_table.user, this),
      m_sample(m_table.sample, this),
      m_mb(m_table.mb, this),
      m_diag(m_table.diag, this),
      m_warn(m_table.warn, this),
      m_stat(m_table.stat, this),
      m_group(m_table.group, this),
      m_notify(m_table.notify, this)
{
}

COLNetSinkWrapper::~COLNetSinkWrapper()
{
    COLNetCallRegistry::ForgetOwner(this);
}

int COLNetSinkWrapper::Start()
{
    return m_table.Start != nullptr ? m_table.Start() : -1;
}

int COLNetSinkWrapper::Stop()
{
    // The table's answer is kept and returned unchanged; a null Stop entry gives -1, yet the open
    // calls are still ended.
    int ret = m_table.Stop != nullptr ? m_table.Stop() : -1;
    // Whatever the cloud client did not end is ended here; a late answer to any of
    // these calls finds its token closed.
    COLNetCallRegistry::FailAll(this);
    return ret;
}

int COLNetSinkWrapper::Pause()
{
    return m_table.Pause != nullptr ? m_table.Pause() : -1;
}

int COLNetSinkWrapper::Resume()
{
    return m_table.Resume != nullptr ? m_table.Resume() : -1;
}

int COLNetSinkWrapper::SearchDeviceVersion(IOLCBNAction* request)
{
    return OLNetSinkCall<4, &IOLCBNActionSearchDeviceVersion::SetResult>(this, m_table.SearchDeviceVersion, request);
}

int COLNetSinkWrapper::DownloadDeviceSoftware(IOLCBNAction* request)
{
    // Needed because GetDstFile is read from the request before OLNetSinkCall is entered.
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionDownloadDeviceSoftware*>(request);
    return OLNetSinkCall<5, &IOLCBNActionDownloadDeviceSoftware::SetResult>(this, m_table.DownloadDeviceSoftware, request,
                                                                            action->GetDstFile());
}

int COLNetSinkWrapper::GetOpenCallCount() const
{
    return COLNetCallRegistry::GetOpenCount(this);
}
