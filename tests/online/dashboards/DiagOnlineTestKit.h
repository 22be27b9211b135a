/*
 * Fakes and a fixture that let unit checks run against a simulated car while the test plays the
 * application around them. The managers under test look up vehicles through CFakeEnv, and what
 * they report comes back through CRecordSink, whose event list the test polls. A typical test
 * connects, adds its units, calls StartVehicle, begins a check and then spins TurnUntilSink until
 * the expected event is recorded. The environment stores plain pointers, so whatever is put into
 * it must outlive the managers that use it.
 */
#pragma once
// The diagnosis managers of the online logic over one vehicle's diagnosis
// manager on the simulated adapter and car (MgrTest::MgrFixture): an
// environment that names that vehicle as selected and can make it leave, and
// a sink that records what the caller would be told.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DiagnoseMgrTestKit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "online/core/IOLIFDiagSink.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/dashboards/COLMgrDiagUnit.h"
#include "online/dashboards/COLMgrDiagVehicleUnit.h"
#include "online/dashboards/IOLDiagEnv.h"

namespace DiagOnline {

// The mutex covers the vehicle list and the selection. The online flag and the three handed-out
// pointers are read without it, so set them while no other thread is using the environment.
class CFakeEnv : public IOLDiagEnv {
public:
    struct tagVehicle_t {
        _taguuid_t id;
        Obd2Core::IVehicleDiagnoseMgr* mgr;
    };
    int IsOnline() override { return online; }
    int GetCurSelVehicle(_taguuid_t* out) override
    {
        std::lock_guard<std::mutex> lock(mu);
        // With nothing selected the caller's id is left untouched, so only the return code tells
        // the two cases apart.
        if (!hasSelected) return -17;
        *out = selected;
        return 0;
    }
    int FindDiagnoseMgr(const _taguuid_t* vehicle, Obd2Core::IVehicleDiagnoseMgr** out) override
    {
        std::lock_guard<std::mutex> lock(mu);
        *out = nullptr;
        // Ids are compared byte by byte and the first match wins: an id added twice resolves to
        // its earlier entry. A miss returns -17 with the out pointer already null.
        for (const tagVehicle_t& v : vehicles) {
            if (std::memcmp(&v.id, vehicle, sizeof(*vehicle)) == 0) {
                *out = v.mgr;
                return 0;
            }
        }
        return -17;
    }
    int GetVehicleCount() override
    {
        std::lock_guard<std::mutex> lock(mu);
        return static_cast<int>(vehicles.size());
    }
    int GetVehicleAt(int index, _taguuid_t* id, Obd2Core::IVehicleDiagnoseMgr** out) override
    {
        std::lock_guard<std::mutex> lock(mu);
        // The signed check comes before the casts, as a negative index would turn into a huge
        // size_t. Count and access lock separately, so a vehicle removed between the two calls can
        // make a once valid index answer -4.
        if (index < 0 || index >= static_cast<int>(vehicles.size())) return -4;
        *id = vehicles[static_cast<size_t>(index)].id;
        *out = vehicles[static_cast<size_t>(index)].mgr;
        return 0;
    }
    Obd2Core::IDiagnoseUnitCtrl* GetDiagUnitCtrl() override { return unitCtrl; }
    IOLCBSMgrSinkDiag* GetDiagCache() override { return cache; }
    COLNetActionMgr* GetNetActionMgr() override { return net; }

    // Passing select as false lists a second vehicle beside the current one without moving the
    // selection.
    void Add(const _taguuid_t& id, Obd2Core::IVehicleDiagnoseMgr* mgr, bool select = true)
    {
        std::lock_guard<std::mutex> lock(mu);
        vehicles.push_back({id, mgr});
        if (select) {
            selected = id;
            hasSelected = true;
        }
    }
    // The selection is not changed here: after removing the selected vehicle, GetCurSelVehicle
    // still names it while FindDiagnoseMgr answers -17.
    void Remove(const _taguuid_t& id)
    {
        std::lock_guard<std::mutex> lock(mu);
        for (size_t i = 0; i < vehicles.size(); ++i) {
            if (std::memcmp(&vehicles[i].id, &id, sizeof(id)) == 0) {
                vehicles.erase(vehicles.begin() + static_cast<long>(i));
                break;
            }
        }
    }

    std::mutex mu;
    std::vector<tagVehicle_t> vehicles;
    _taguuid_t selected{};
    bool hasSelected = false;
    int online = 0;
    Obd2Core::IDiagnoseUnitCtrl* unitCtrl = nullptr;
    IOLCBSMgrSinkDiag* cache = nullptr;
    COLNetActionMgr* net = nullptr;
};

struct tagSinkEvent_t {
    std::string kind;   // "mode", "modestep", "trace", "tracestep", "finished"
    std::u16string stage;
    int value = 0;      // percent or result
    bool hasReport = false;
    _taguuid_t report{};
};

class CRecordSink : public IOLIFDiagSink {
public:
    void OnCheckModeUnitBegin(const char16_t* stage) override { Add({"mode", stage, 0}); }
    void OnCheckModeUnitStep(const char16_t* stage, int percent) override { Add({"modestep", stage, percent}); }
    void OnCheckTraceUnitBegin() override { Add({"trace", u"", 0}); }
    void OnCheckTraceUnitStep() override { Add({"tracestep", u"", 0}); }
    void OnCheckUnitFinished(int result, const _taguuid_t* report) override
    {
        tagSinkEvent_t e{"finished", u"", result};
        // The id is copied into the event, so it stays readable after the callback returns;
        // hasReport tells a null report from an id of zeros.
        if (report != nullptr) {
            e.hasReport = true;
            e.report = *report;
        }
        Add(e);
    }
    void Add(tagSinkEvent_t e)
    {
        std::lock_guard<std::mutex> lock(mu);
        events.push_back(std::move(e));
    }
    size_t Count(const std::string& kind)
    {
        std::lock_guard<std::mutex> lock(mu);
        size_t n = 0;
        for (const tagSinkEvent_t& e : events) n += e.kind == kind ? 1 : 0;
        return n;
    }
    tagSinkEvent_t Last()
    {
        std::lock_guard<std::mutex> lock(mu);
        // An empty list yields a default event with an empty kind and value 0, so check the kind
        // or wait for the event before trusting the value.
        return events.empty() ? tagSinkEvent_t{} : events.back();
    }
    std::mutex mu;
    std::vector<tagSinkEvent_t> events;
};

// Results are appended without a lock and kept in order, so one sink can serve several requests
// and back() is the latest answer.
class CRecordSearchSink : public IOLIFSearchSink {
public:
    void OnFinished(int result) override { results.push_back(result); }
    void OnPicUpdate(int, int) override {}
    std::vector<int> results;
};

// The vehicle's diagnosis manager running on the simulated car, with the
// unit manager and the vehicle-unit manager opened offline over it.
class DiagOnlineFixture : public MgrTest::MgrFixture {
protected:
    void SetUp() override
    {
        MgrFixture::SetUp();
        m_env.unitCtrl = &m_ctrl;
        m_units = std::make_unique<COLMgrDiagUnit>(&m_env);
        m_vu = std::make_unique<COLMgrDiagVehicleUnit>(m_units.get());
        ASSERT_EQ(m_units->Open(0, nullptr), 0);
        ASSERT_EQ(m_vu->Open(0, nullptr), 0);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the vehicle-unit manager was built over the unit manager, and
        // both go before the base fixture takes down the vehicle.
        m_vu.reset();
        m_units.reset();
        MgrFixture::TearDown();
    }
    // The vehicle's manager started and listed as the selected vehicle.
    void StartVehicle()
    {
        StartMgr();
        m_env.Add(*m_vtb.GetUuid(), m_mgr.get());
    }
    _taguuid_t AddTraceUnit(std::vector<int32_t> items)
    {
        Obd2Core::IUnitBase* base = nullptr;
        EXPECT_EQ(m_ctrl.CreateUnit(2, &base), 0);
        auto* unit = dynamic_cast<Obd2Core::IDiagnoseTraceUnit*>(base);
        unit->SetItems(static_cast<int32_t>(items.size()), items.data());
        EXPECT_EQ(m_ctrl.AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        int n = 0;
        // The current count serves as the insert position, so the new unit goes last: with one
        // unit already listed, n is 1 and this one becomes the second.
        m_ctrl.GetVehicleUnitCount(*m_vtb.GetUuid(), &n);
        EXPECT_EQ(m_ctrl.AddVehicleUnit(*m_vtb.GetUuid(), id, n), 0);
        return id;
    }
    // Turns of the vehicle (and of the logic) until the sink heard `kind`.
    bool TurnUntilSink(const std::string& kind, size_t count = 1, int limit = 200)
    {
        // Counting covers everything recorded since the events were last cleared, so an old event
        // of the same kind ends the wait without a single turn. Clear the list before waiting on a
        // new check.
        for (int i = 0; i < limit; ++i) {
            if (m_sink.Count(kind) >= count) return true;
            m_vu->Run();
            Turn();
        }
        // The loop checks before each turn, so this last look is needed to see an event produced
        // by the final turn.
        return m_sink.Count(kind) >= count;
    }

    CFakeEnv m_env;
    CRecordSink m_sink;
    std::unique_ptr<COLMgrDiagUnit> m_units;
    std::unique_ptr<COLMgrDiagVehicleUnit> m_vu;
};

inline bool IsZeroId(const _taguuid_t& id)
{
    static const _taguuid_t zero{};
    return std::memcmp(&id, &zero, sizeof(id)) == 0;
}

} // namespace DiagOnline
