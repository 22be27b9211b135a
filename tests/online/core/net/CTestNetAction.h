#pragma once
// A request kind that exists only in the tests. It travels through the entries of
// the two-parameter shape that no request of the online logic sends (15, 18, 20,
// 38, 46, 48, 65) and is built like every request class: TOLCBNAction for the
// common state, OLCBNActionFields for its own fields. Parameters: a 32-unit text
// and a 512-byte path; result: a name and a list of tours (tagTestNetResult_t).
#include <atomic>

#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNMgrSinkDiag.h"
#include "online/core/net/IOLCBNMgrSinkNotify.h"
#include "online/core/net/IOLCBNMgrSinkUser.h"
#include "online/core/net/IOLCBNMgrSinkWarn.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

struct tagTestNetResult_t {
    const char16_t* name;
    int count;
    const tagOLCBNTourInfo_t* tours;
};

class CTestNetAction final : public TOLCBNAction<IOLCBNActionOpaqueP2, 0> {
public:
    explicit CTestNetAction(int entry = 15, std::atomic<int>* releases = nullptr)
        : m_nEntry(entry), m_pReleases(releases)
    {
        SysMemSet(m_text, 0, sizeof(m_text));
        SysMemSet(m_path, 0, sizeof(m_path));
        SysMemSet(m_name, 0, sizeof(m_name));
    }
    ~CTestNetAction() override
    {
        if (m_pReleases != nullptr) {
            m_pReleases->fetch_add(1);
        }
    }

    int GetType() override
    {
        switch (m_nEntry) {
        case 15: return 0x1000a;
        case 18: return 0x1000d;
        case 20: return 0x1000f;
        case 38: return 0x40004;
        case 46: return 0x50002;
        case 48: return 0x50004;
        default: return 0x80001;
        }
    }
    int Request() override
    {
        switch (m_nEntry) {
        case 15: return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdateVehiclePortrait);
        case 18: return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdateVehicleMaintainInfo);
        case 20: return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdateVehicleDeviceInfo);
        case 38: return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::UploadDiagUnitPic);
        case 46: return SendTo(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::DownloadWarnUnitPic);
        case 48: return SendTo(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::UploadWarnUnitPic);
        default: return SendTo(&IOLCBNMgrSink::GetNotifySink, &IOLCBNMgrSinkNotify::SearchNotify);
        }
    }

    // Slot 9: (const char16_t* text, const char* path).
    int SetParam(const void* text, const void* path) override
    {
        OLCBNSetText(m_text, static_cast<const char16_t*>(text));
        OLCBNSetPath(m_path, static_cast<const char*>(path));
        return 0;
    }
    const void* GetParam1() override { return m_text; }
    const void* GetParam2() override { return m_path; }
    // Slot 12: (code, const tagTestNetResult_t*).
    int SetResult(int code, const void* value) override
    {
        m_nRet = code;
        SysMemSet(m_name, 0, sizeof(m_name));
        m_tours.Free();
        if (code != 0 || value == nullptr) {
            return 0;
        }
        auto* result = static_cast<const tagTestNetResult_t*>(value);
        OLCBNSetText(m_name, result->name);
        m_tours.Assign(result->count, result->tours);
        return 0;
    }
    const void* GetResultValue() override { return nullptr; }

    const char16_t* GetText() const { return m_text; }
    const char* GetPath() const { return m_path; }
    const char16_t* GetName() const { return m_name; }
    int GetTourCount() const { return m_tours.GetCount(); }
    const tagOLCBNTourInfo_t* GetTourByIdx(int index) const { return m_tours.At(index); }

private:
    int m_nEntry;
    std::atomic<int>* m_pReleases;
    char16_t m_text[32];
    char m_path[kOLCBNPathSize];
    char16_t m_name[64];
    TOLCBNList<tagOLCBNTourInfo_t> m_tours;
};
