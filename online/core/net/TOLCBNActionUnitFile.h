#pragma once
// The shared part of the unit data-file downloads (skins, meter-board,
// diagnosis and warning units): the unit's id and the file the back end writes
// the unit's data to (a path of 512 bytes or more is stored empty). The result is
// the code alone; on failure the file may be missing or unchanged.
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNRecords.h"
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind>
class TOLCBNActionUnitFile : public TOLCBNAction<TIface, kKind> {
public:
    TOLCBNActionUnitFile()
    {
        SysMemSet(&m_unitId, 0, sizeof(m_unitId));
        SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
    }

    // Slot 9. A null id is the zero id.
    int SetParam(const _taguuid_t* unitId, const char* dstFile) override
    {
        OLCBNSetRecord(&m_unitId, unitId);
        OLCBNSetPath(m_dstFile, dstFile);
        return 0;
    }
    const _taguuid_t* GetUnitID() override { return &m_unitId; }
    const char* GetDstFile() override { return m_dstFile; }
    // Slot 12.
    int SetResult(int code) override
    {
        this->m_nRet = code;
        return 0;
    }

private:
    _taguuid_t m_unitId;
    char m_dstFile[kOLCBNPathSize];
};
