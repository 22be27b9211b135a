// A board attached to a vehicle hands out the vehicle's tours as tours of
// the board's kind: items are meter positions on the board.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DashboardTestKit.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleVIUnit.h"
#include "core/dashboard/CVehicleVIUnitTour.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IKestrovanePrototal.h"
#include "core/samples/CTourSample.h"
#include "core/samples/IVehicleTourListSource.h"

using namespace Obd2Core;

namespace {

// The meters of the test board: position point, position speed, a phone
// angle, vehicle speed, derived distance.
const int kItems[] = {3, 7, 256, 1037, 4110};

// Builds a position sample from a time in milliseconds; iFixTime holds the same moment in whole
// seconds, so 1700000002000 gives 1700000002. Fields not set here stay zero from the memset.
tagPSSample_t Fix(uint64_t ms, int x, int y)
{
    tagPSSample_t s;
    std::memset(&s, 0, sizeof(s));
    s.u64Time = ms;
    s.ucSupport[0] = 0xFE;
    s.iFixKind = 2;
    s.iSpeed = 30;
    s.iFixTime = static_cast<int>(ms / 1000);
    s.ptPos = {x, y};
    return s;
}

// The vehicle's sample manager as the tour managers see it: a list of tours.
class CFakeTourList : public IKestrovanePrototal, public IVehicleTourListSource {
public:
    int Init(CVehicleToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int Process() override { return 0; }
    // Both requests are cleared before the call reports -17, so a caller that ignores the result
    // still sees zeroed requests rather than leftover bytes.
    int GetPollRequest(_tagVSDAContentRequest_t* a, _tagVSDAContentRequest_t* b) override
    {
        std::memset(a, 0, sizeof(*a));
        std::memset(b, 0, sizeof(*b));
        return -17;
    }
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 10; }
    int GetInstantRequest(_tagVSDAContentRequest_t* r) override
    {
        std::memset(r, 0, sizeof(*r));
        return -17;
    }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int IsNeedUpdate() override { return 0; }

    int GetTourCount(int* count) override
    {
        *count = tour != nullptr ? 1 : 0;
        return 0;
    }
    // The time span is ignored: the answer is the whole list, starting at 0.
    int GetTourCountInTimeSpan(int, int, int* first, int* count) override
    {
        *first = 0;
        return GetTourCount(count);
    }
    int GetTourInfoByIdx(int idx, tagTourSample_t* out) override
    {
        return idx == 0 && tour != nullptr ? tour->GetTourInfo(out) : -1;
    }
    int GetTourSampleById(const _taguuid_t& id, ITourSample** out) override
    {
        _taguuid_t mine{};
        // The null check comes first, so GetTourId is never called without a tour. The uuids are
        // compared as raw bytes.
        if (tour == nullptr || tour->GetTourId(&mine) != 0 || std::memcmp(&mine, &id, sizeof(id)) != 0) return -1;
        // The caller gets a reference of its own and must release it.
        // ToursComeFromTheVehiclesTourList counts on this when it checks the sample's references.
        tour->AddRef();
        *out = tour;
        return 0;
    }
    int GetTourSampleByIdx(int idx, ITourSample** out) override
    {
        if (idx != 0 || tour == nullptr) return -1;
        tour->AddRef();
        *out = tour;
        return 0;
    }
    // A borrowed pointer: the list neither adds a reference when it is set nor drops one when the
    // list is destroyed. The fixture keeps the sample alive.
    ITourSample* tour = nullptr;
};

// Builds one board with five meters, attaches it to a vehicle and records a short tour of three
// position samples for that vehicle. The tests then ask the attached unit for tours and compare
// the answers with the board, the item tables and the sample.
class VIUnitTour : public DashTest::DashFixture {
protected:
    void SetUp() override
    {
        DashFixture::SetUp();
        ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
        m_vehicle.Data1 = 0x7018;
        m_vtb.SetCoreTools(&m_core->m_tb);
        m_vtb.SetUuid(&m_vehicle);
        IUnitBase* base = nullptr;
        ASSERT_EQ(m_ctrl.CreateUnit(1, &base), 0);
        m_board = dynamic_cast<IVIUnit*>(base);
        for (int item : kItems) {
            IVIMeter* m = nullptr;
            ASSERT_EQ(m_ctrl.CreateMeter(item, &m, 0.0f), 0);
            // Position 99 lies past the end, so each meter is appended and its index on the board
            // equals its index in kItems. The tests depend on that match. The board holds its own
            // reference, so the creator's is dropped.
            m_board->InsertMeter(99, m);
            m->Release();
        }
        m_unit = new CVehicleVIUnit(&m_vtb, m_board);
        m_sample = new CTourSample(&m_vtb, 0);
        char folder[SYS_MAX_PATH];
        SysStrCpy(folder, SYS_MAX_PATH, m_vtb.GetVehicleDir());
        SysStrCat(folder, SYS_MAX_PATH, "sample/");
        ASSERT_EQ(m_sample->InitNewDevice(folder), 0);
        const int pts[3][2] = {{10, 20}, {5, 30}, {7, 25}};
        // The points are two seconds apart and chosen so that no single one has both the smallest
        // x and the smallest y, or both the largest.
        for (int i = 0; i < 3; ++i) m_sample->AddPSSample(Fix(1700000000000ull + 2000ull * i, pts[i][0], pts[i][1]));
    }
    void TearDown() override
    {
        // A test may have set this to a list on its own stack, which is gone by now. Clearing it
        // first keeps the releases below from reaching it.
        m_vtb.m_pSampleMgr = nullptr;
        if (m_unit != nullptr) m_unit->Release();
        if (m_sample != nullptr) m_sample->Release();
        if (m_board != nullptr) m_board->Release();
        m_ctrl.Uninit();
        DashFixture::TearDown();
    }

    CVIUnitCtrl m_ctrl;
    CVehicleToolBox m_vtb;
    _taguuid_t m_vehicle{};
    IVIUnit* m_board = nullptr;
    CVehicleVIUnit* m_unit = nullptr;
    CTourSample* m_sample = nullptr;
};

TEST_F(VIUnitTour, MetersAreTheTourItems)
{
    IVehicleTour* tour = nullptr;
    IVehicleTourContainer* tours = m_unit;
    const int boardRefs = m_board->GetRefCount();
    ASSERT_EQ(tours->CreateTour(m_sample, &tour), 0);
    EXPECT_EQ(tour->GetRefCount(), 1);
    // The tour holds a reference to the board for as long as it lives. The checks at the end of
    // the test show that this one and the tour's reference to the sample are both given back.
    EXPECT_EQ(m_board->GetRefCount(), boardRefs + 1);
    auto* kind = dynamic_cast<CVehicleVIUnitTour*>(tour);
    ASSERT_NE(kind, nullptr);
    for (int idx = 0; idx < 5; ++idx) {
        SCOPED_TRACE(idx);
        const int item = kItems[idx];
        // The tour is asked by meter position, the free functions by item id. Position 3, for
        // example, must answer like item 1037.
        EXPECT_EQ(kind->IsESItem(idx), IsESItem(item));
        EXPECT_EQ(kind->IsPSItem(idx), IsPSItem(item));
        EXPECT_EQ(kind->IsVSItem(idx), IsVSItem(item));
        EXPECT_EQ(kind->IsApplyItem(idx), IsApplyItem(item));
        int t1 = -1, s1 = -1, t2 = -1, s2 = -1;
        if (IsVSItem(item)) {
            ASSERT_EQ(kind->GetVSItemSource(idx, &t1, &s1), 0);
            ItemToVSType(item, &t2, &s2);
            EXPECT_EQ(t1, t2);
            EXPECT_EQ(s1, s2);
        }
        if (IsApplyItem(item)) {
            ASSERT_EQ(kind->GetApplyItemSource(idx, &t1, &s1), 0);
            ItemToApplyType(item, &t2, &s2);
            EXPECT_EQ(t1, t2);
        }
    }
    // No meter at the position: no class and no source.
    int type = 77, sub = 77;
    EXPECT_EQ(kind->IsPSItem(5), 0);
    // Position 5 is one past the last meter. The outputs keep their 77, so a failed call must not
    // write to them.
    EXPECT_EQ(kind->GetApplyItemSource(5, &type, &sub), -4);
    EXPECT_EQ(type, 77);
    // The point meter's smallest and largest value over the tour.
    tagMonitorValue_t min, max;
    ASSERT_EQ(tour->GetItemMinMax(0, &min, &max), 0);
    // The extremes are taken for each axis on its own. From (10, 20), (5, 30) and (7, 25) the
    // minimum is (5, 20) and the maximum (10, 30), neither of which was ever recorded.
    EXPECT_EQ(min.ptValue.x, 5);
    EXPECT_EQ(min.ptValue.y, 20);
    EXPECT_EQ(max.ptValue.x, 10);
    EXPECT_EQ(max.ptValue.y, 30);
    EXPECT_EQ(tour->GetItemMinMax(2, &min, &max), -20); // no phone sensors in this tour
    tour->Release();
    EXPECT_EQ(m_board->GetRefCount(), boardRefs);
    EXPECT_EQ(m_sample->GetRefCount(), 1);
}

TEST_F(VIUnitTour, ToursComeFromTheVehiclesTourList)
{
    IVehicleTourContainer* tours = m_unit;
    // Starts at 9 to show that the count is set to 0 even though the call fails.
    int count = 9;
    IVehicleTour* tour = nullptr;
    // No sample manager with a tour list yet.
    EXPECT_EQ(tours->GetTourCount(&count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tours->GetTourByIdx(0, &tour), -1);
    CFakeTourList list;
    list.tour = m_sample;
    m_vtb.m_pSampleMgr = &list;
    ASSERT_EQ(tours->GetTourCount(&count), 0);
    EXPECT_EQ(count, 1);
    tagTourSample_t info;
    ASSERT_EQ(tours->GetTourInfoByIdx(0, &info), 0);
    _taguuid_t id{};
    m_sample->GetTourId(&id);
    EXPECT_EQ(std::memcmp(&info.uuid, &id, sizeof(id)), 0);
    ASSERT_EQ(tours->GetTourById(id, &tour), 0);
    EXPECT_EQ(m_sample->GetRefCount(), 2); // the tour's own; the list's was dropped
    _taguuid_t back{};
    tour->GetTourId(&back);
    EXPECT_EQ(std::memcmp(&back, &id, sizeof(id)), 0);
    tour->Release();
    _taguuid_t other = id;
    // Flips a single bit, so the lookup must compare the whole uuid to notice the difference.
    other.Data1 ^= 1;
    EXPECT_EQ(tours->GetTourById(other, &tour), -1);
    ASSERT_EQ(tours->GetTourByIdx(0, &tour), 0);
    int n = 0;
    tagPoint_t* points = nullptr;
    // The array is allocated for the caller, who frees it with delete[]. It has one point for each
    // of the three samples.
    ASSERT_EQ(tour->GetTrackShapePoints(&n, &points), 0);
    EXPECT_EQ(n, 3);
    delete[] points;
    tour->Release();
    EXPECT_EQ(m_sample->GetRefCount(), 1);
}

} // namespace
