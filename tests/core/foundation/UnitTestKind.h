/*
 * Supplies a unit kind whose own data is a single number, plus the helpers the unit tests share.
 * The number lives in CTestUnitInfo; CTestUnitBaseInfo turns it into four bytes and back, and
 * joined to a head type it forms SyncTool for the sync data and FileTool for the unit's file.
 * CTestUnit plugs both into TUnit and adds the edit path for the number, while CTestUnitCtrlInfo
 * tells TUnitCtrl how to recognise and create such units. UnitsFixture gives a test its own folder
 * and a clock that moves when the test advances it.
 */
#pragma once
// A test-only unit kind with a tiny base info (one u32), its controller and a temp
// folder fixture, so the unit framework is tested without any real kind.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CUnitComInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComKindPeekDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"
#include "core/foundation/TUnit.h"
#include "core/foundation/TUnitCtrl.h"
#include "core/foundation/UnitKindPeek.h"
#include "systemlib/system/systemapi.h"

namespace UnitsTest {

using namespace Obd2Core;

class CTestUnitInfo : public CUnitComInfo {
public:
    CTestUnitInfo() : CUnitComInfo(1) {}
    // The base resets its own fields and knows nothing of value, so a field added here must be
    // cleared here too.
    void Reset() override
    {
        CUnitComInfo::Reset();
        value = 0;
    }
    void CopyInfoTo(CTestUnitInfo& other) const
    {
        CopyComInfoTo(other);
        // The base copies the common part; without this line a copied unit would lose its number.
        other.value = value;
    }
    uint32_t value = 0;
};

// Order selects the byte order for both Write and Read, so the two match within one instance. The
// sync form uses 1 and the file form 0.
template <uint32_t Order>
class CTestUnitBaseInfo {
public:
    void Clear() { m_value = 0; }
    int Size() { return 4; }
    // Does not check the room: buf must hold the Size() of 4 bytes. The return value is the number
    // of bytes written.
    int Write(const char*, uint8_t* buf)
    {
        SysBufWriteU32(GetByteOrderFlag(Order), m_value, buf);
        return 4;
    }
    int Read(const char*, const uint8_t* buf, int len)
    {
        // Cleared before the check, so a failed read leaves 0 and not the number of an earlier
        // one.
        Clear();
        if (buf == nullptr || len < 4) {
            return -1;
        }
        m_value = SysBufReadU32(buf, GetByteOrderFlag(Order));
        return 4;
    }
    int ToItem(const char*, CTestUnitInfo& info)
    {
        info.value = m_value;
        return 0;
    }
    int FromItem(const char*, const CTestUnitInfo& info)
    {
        m_value = info.value;
        return 0;
    }

private:
    uint32_t m_value = 0;
};

using SyncHead = TBDSComUnitHead<CTestUnitInfo, 1u, 1u, 1u>;
using FileHead = TBDSComUnitHeadWithPicAttr<CTestUnitInfo, 1u, 1u, 0u>;
using SyncTool = TBDSComDataTool<SyncHead, CTestUnitBaseInfo<1u>, CTestUnitInfo, 0>;
using FileTool = TBDSComDataTool<FileHead, CTestUnitBaseInfo<0u>, CTestUnitInfo, 1>;

class ITestUnit : public IUnitBase {
public:
    virtual int GetValue(uint32_t* value) = 0;
    virtual int SetValue(uint32_t value) = 0;
};

class CTestUnit : public TUnit<ITestUnit, SyncTool, FileTool, CTestUnitInfo> {
public:
    CTestUnit(const char* folder, CConfigCtrl* config) : TUnit(folder, config) {}
    int GetValue(uint32_t* value) override
    {
        if (IsInited() == 0) {
            return -1;
        }
        *value = Data().value;
        return 0;
    }
    int SetValue(uint32_t value) override
    {
        if (IsInited() == 0) {
            return -1;
        }
        {
            // Comparison and write share one lock, so no other holder of the mutex can change the
            // number between them. An equal value leaves before InfoUpdated and causes no
            // notification.
            CSysAutoLock lock(GetDataMutex());
            if (Data().value == value) {
                return 0;
            }
            Data().value = value;
            InfoUpdated(1);
        }
        // Called after the block has released the mutex, so it does not run under the lock taken
        // here.
        OnUnitChanged();
        return 0;
    }
    void OnUnitUpdated() override { ++updatedHooks; }
    // Lets a test see whether an update was taken: 0 after refused data, 1 after good data.
    int updatedHooks = 0;
};

class CTestUnitCtrlInfo {
public:
    static const char* GetUnitDirName() { return "test_units/"; }
    static const char* GetMgrFileName() { return "mgr.db"; }
    static int GetUnitKindFromFile(const char* folder, const _taguuid_t& local, const _taguuid_t& uuid)
    {
        // Files and sync data start with different heads, so each peek must name the head of its
        // own form.
        return PeekUnitKindFromFile<FileHead>(folder, local, uuid);
    }
    static int GetUnitKindFromData(const uint8_t* data, int len)
    {
        return PeekUnitKindFromData<SyncHead>(data, len);
    }
    static IUnitBase* NewUnit(int kind, const char* folder, CConfigCtrl* config)
    {
        // This kind has the number 1; any other gives null, which the caller has to expect.
        return kind == 1 ? new CTestUnit(folder, config) : nullptr;
    }
    static IUnitProtocol* ToUnitProtocol(IUnitBase* unit)
    {
        return dynamic_cast<CTestUnit*>(unit);
    }
};

class ITestUnitCtrl : public IUnitCtrlBase {
};

class CTestUnitCtrl : public TUnitCtrl<ITestUnitCtrl, CTestUnitCtrlInfo> {
};

// Records every notification of a unit controller.
class CRecordingListen : public IVehicleUnitsListen {
public:
    void OnUpdated(const _taguuid_t&, const _taguuid_t&) override { events.push_back("updated"); }
    void OnAdded(const _taguuid_t&, const _taguuid_t&, int index) override
    {
        events.push_back("added " + std::to_string(index));
    }
    void OnRemoved(const _taguuid_t&, const _taguuid_t&) override { events.push_back("removed"); }
    void OnExchangeUnit(const _taguuid_t&, int a, int b) override
    {
        events.push_back("exchange " + std::to_string(a) + " " + std::to_string(b));
    }
    void OnReplaceUnit(const _taguuid_t&, int from, int to) override
    {
        events.push_back("replace " + std::to_string(from) + " " + std::to_string(to));
    }
    void OnUpdatedAll() override { events.push_back("all"); }
    // Compares whole texts, so "added" does not count an "added 0".
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& e : events) {
            n += e == what ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> events;
};

// The number goes into Data1 in full and its low byte into the last byte: 0x501 ends in 0x01. The
// other bytes are zeroed, which SameUuid needs as it compares all of them.
inline _taguuid_t MakeUuid(uint32_t n)
{
    _taguuid_t uuid;
    std::memset(&uuid, 0, sizeof(uuid));
    uuid.Data1 = n;
    uuid.Data4[7] = static_cast<uint8_t>(n);
    return uuid;
}

inline bool SameUuid(const _taguuid_t& a, const _taguuid_t& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

inline std::u16string U16(const char16_t* s)
{
    return std::u16string(s);
}

// A fresh temporary folder (ending in '/') per test, removed afterwards; the test
// clock is installed so that deferred saves are driven by the test.
class UnitsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the real name in place of the X characters.
        char tmpl[] = "/tmp/kv_units_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = std::string(tmpl) + "/";
        SysTestClockInstall(100000, 1700000000);
    }
    void TearDown() override
    {
        SysTestClockRemove();
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)!system(cmd.c_str());
    }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        // Also true for a folder, which the tests use to see whether a unit's folder is gone.
        return stat(path.c_str(), &st) == 0;
    }
    static long FileSize(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
    }
    static std::string UuidText(const _taguuid_t& uuid)
    {
        // Room for 32 characters and the terminating zero, which the memset provides.
        char text[33];
        std::memset(text, 0, sizeof(text));
        SysUuidToStr(&uuid, text);
        return text;
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) {
            fwrite(bytes.data(), 1, bytes.size(), f);
        }
        fclose(f);
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path)
    {
        // A missing file gives an empty vector just like an empty file, so a test that needs the
        // file has to check for that.
        std::vector<uint8_t> bytes;
        FILE* f = fopen(path.c_str(), "rb");
        if (f == nullptr) {
            return bytes;
        }
        // An int, since a char could not tell the byte 0xFF from EOF.
        int c;
        while ((c = fgetc(f)) != EOF) {
            bytes.push_back(static_cast<uint8_t>(c));
        }
        fclose(f);
        return bytes;
    }
    std::string m_dir;
};

} // namespace UnitsTest
