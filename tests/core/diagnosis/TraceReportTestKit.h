#pragma once
// Trace reports over the report fixture's vehicle: a trace unit with chosen
// items, a report filled by hand with the test clock, and the buffer form.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModeReportTestKit.h"
#include "core/diagnosis/CDiagnoseTraceUnit.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"

namespace TraceTest {

constexpr int kPoint = 3;       // position point (kind 4)
constexpr int kRpm = 1051;      // PID 0x0C (kind 0)
constexpr int kSpeed = 1052;    // PID 0x0D (kind 0)
constexpr int kAirFlow = 1055;  // PID 0x10 (kind 3)
constexpr int kO2B1S1 = 1058;   // PID 0x14, first value (kind 3)

class TraceReportFixture : public ReportTest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        m_trace = new Obd2Core::CDiagnoseTraceUnit(m_kindFolder.c_str(), &m_cfg);
        ASSERT_EQ(m_trace->InitUnit(), 0);
        m_trace->UseUnit();
    }
    void TearDown() override
    {
        m_trace->Release();
        ReportFixture::TearDown();
    }
    void SetItems(std::vector<int32_t> ids) { m_trace->SetItems(static_cast<int32_t>(ids.size()), ids.data()); }
    Obd2Core::CVehicleDiagnoseTraceReport* NewTrace(Obd2Core::CVDUnitReportMgrInfo* list = nullptr)
    {
        return new Obd2Core::CVehicleDiagnoseTraceReport(&m_vtb, list);
    }
    // A begun report over the unit's items.
    Obd2Core::CVehicleDiagnoseTraceReport* Begun(int pid13 = 0)
    {
        auto* r = NewTrace();
        EXPECT_EQ(r->CreateNew(m_trace), 0);
        EXPECT_EQ(r->BeginFill(pid13), 0);
        return r;
    }
    std::string TracePath(Obd2Core::IVehicleDiagnoseReport* report)
    {
        _taguuid_t unit, id;
        report->GetUnitUuid(&unit);
        report->GetReportUuid(&id);
        return std::string(m_vtb.GetVehicleDir()) + "diag/t_reports/" + DashTest::UuidText(unit) + "/" +
               DashTest::UuidText(id) + ".db";
    }
    static ::tagMonitorValue_t Int(int32_t v)
    {
        ::tagMonitorValue_t m{};
        m.iKind = 0;
        m.iValue = v;
        return m;
    }
    static ::tagMonitorValue_t Real(double v)
    {
        ::tagMonitorValue_t m{};
        m.iKind = 3;
        m.dValue = v;
        return m;
    }
    static ::tagMonitorValue_t Point(int32_t x, int32_t y)
    {
        ::tagMonitorValue_t m{};
        m.iKind = 4;
        m.ptValue = {x, y};
        return m;
    }

    Obd2Core::CDiagnoseTraceUnit* m_trace = nullptr;
};

} // namespace TraceTest
