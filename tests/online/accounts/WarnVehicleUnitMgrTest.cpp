// The vehicles' lists of warning units: argument checks before the closed
// answer, the core's codes passed on, and every change told to the core's
// vehicle-list listeners (which the vehicles' warning evaluation is).
#include <mutex>

#include "WarnTestKit.h"

using namespace WarnOL;
using namespace Obd2Core;

namespace {

// One listener call kept for later comparison. For "added", a is the position and b stays 0; for
// "exchange" and "replace", a and b are the two positions and unit stays the zero id, since those
// calls name no unit.
struct Heard {
    std::string what;
    _taguuid_t vehicle{};
    _taguuid_t unit{};
    int a = 0;
    int b = 0;
};

// Keeps the calls in arrival order, so a test can check both how many changes were told and in
// which order. OnUpdated and OnUpdatedAll leave no record, so the counts below cover only the
// other four kinds.
class CListsListen : public IVehicleUnitsListen {
public:
    void OnUpdated(const _taguuid_t&, const _taguuid_t&) override {}
    void OnAdded(const _taguuid_t& v, const _taguuid_t& u, int index) override { Add({"added", v, u, index, 0}); }
    void OnRemoved(const _taguuid_t& v, const _taguuid_t& u) override { Add({"removed", v, u, 0, 0}); }
    void OnExchangeUnit(const _taguuid_t& v, int a, int b) override { Add({"exchange", v, {}, a, b}); }
    void OnReplaceUnit(const _taguuid_t& v, int from, int to) override { Add({"replace", v, {}, from, to}); }
    void OnUpdatedAll() override {}
    std::vector<Heard> heard;

private:
    void Add(const Heard& h) { heard.push_back(h); }
};

class WarnVehicleUnitMgrTest : public WarnMgrFixture {
protected:
    void SetUp() override
    {
        WarnMgrFixture::SetUp();
        static_cast<CWarningUnitCtrl*>(m_ctrl)->RegUnitsListener(&m_listen);
    }
    // Undoes SetUp in reverse: the listener comes off before the base fixture is torn down,
    // because the controller was given the address of m_listen, a member of this test object.
    void TearDown() override
    {
        static_cast<CWarningUnitCtrl*>(m_ctrl)->UnregUnitsListener(&m_listen);
        WarnMgrFixture::TearDown();
    }
    // Reads the list back through the manager, the count first and then each position. n starts at
    // 0, so a count call that fails without writing gives an empty list.
    std::vector<_taguuid_t> List()
    {
        int n = 0;
        EXPECT_EQ(m_lists->GetUnitCntInVehicle(&m_vid, &n), 0);
        std::vector<_taguuid_t> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) EXPECT_EQ(m_lists->GetUnitIdxInfoInVehicle(&m_vid, i, &out[i]), 0);
        return out;
    }
    CListsListen m_listen;
};

TEST_F(WarnVehicleUnitMgrTest, InsertReachesTheListenersWithVehicleUnitAndPosition)
{
    const _taguuid_t a = Create(u"A");
    const _taguuid_t b = Create(u"B");
    ASSERT_EQ(m_lists->InsertUnitToVehicle(&m_vid, &a, 0), 0);
    ASSERT_EQ(m_lists->InsertUnitToVehicle(&m_vid, &b, 1), 0);
    // Two inserts give two records, so heard[1] belongs to B, and its a is the position 1 passed
    // to the insert.
    ASSERT_EQ(m_listen.heard.size(), 2u);
    EXPECT_EQ(m_listen.heard[1].what, "added");
    EXPECT_TRUE(Same(m_listen.heard[1].vehicle, m_vid));
    EXPECT_TRUE(Same(m_listen.heard[1].unit, b));
    EXPECT_EQ(m_listen.heard[1].a, 1);
    int has = 0;
    ASSERT_EQ(m_lists->HasUnitInVehicle(&m_vid, &b, &has), 0);
    EXPECT_EQ(has, 1);

    // The list goes from [A, B] to [B, A].
    ASSERT_EQ(m_lists->ExchangeUnitInVehicle(&m_vid, 0, 1), 0);
    std::vector<_taguuid_t> l = List();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_TRUE(Same(l[0], b));
    // Moves the unit at 0 to position 1, so [B, A] becomes [A, B]. With only two entries this
    // looks the same as an exchange; the listener's record is what tells them apart.
    ASSERT_EQ(m_lists->ReplaceUnitInVehicle(&m_vid, 0, 1), 0);
    l = List();
    EXPECT_TRUE(Same(l[0], a));
    ASSERT_EQ(m_lists->RemoveUnitInVehicle(&m_vid, &a), 0);
    // Two adds, one exchange, one replace and one removal make five; the reads in between tell the
    // listener nothing.
    ASSERT_EQ(m_listen.heard.size(), 5u);
    EXPECT_EQ(m_listen.heard[2].what, "exchange");
    EXPECT_EQ(m_listen.heard[3].what, "replace");
    EXPECT_EQ(m_listen.heard[3].a, 0);
    EXPECT_EQ(m_listen.heard[3].b, 1);
    EXPECT_EQ(m_listen.heard[4].what, "removed");
    EXPECT_TRUE(Same(m_listen.heard[4].unit, a));
}

TEST_F(WarnVehicleUnitMgrTest, BadPositionsAndIdsGetTheCoresCodesAndNullsMinus4)
{
    const _taguuid_t a = Create(u"A");
    const _taguuid_t other{0x77, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};
    // No list yet for the vehicle.
    EXPECT_EQ(m_lists->ExchangeUnitInVehicle(&m_vid, 0, 1), -1);
    EXPECT_EQ(m_lists->ReplaceUnitInVehicle(&m_vid, 0, 1), -1);
    EXPECT_EQ(m_lists->RemoveUnitInVehicle(&m_vid, &a), -1);
    // From here the vehicle has a list with one unit, so position 0 is the only valid one and the
    // -1 for a missing list gives way to -4 and 10.
    ASSERT_EQ(m_lists->InsertUnitToVehicle(&m_vid, &a, 0), 0);
    EXPECT_EQ(m_lists->ExchangeUnitInVehicle(&m_vid, 0, 5), -4);
    EXPECT_EQ(m_lists->ReplaceUnitInVehicle(&m_vid, -1, 0), -4);
    // Two equal positions have their own answer, 10, apart from the -4 for a position outside the
    // list.
    EXPECT_EQ(m_lists->ExchangeUnitInVehicle(&m_vid, 0, 0), 10);
    EXPECT_EQ(m_lists->ReplaceUnitInVehicle(&m_vid, 0, 0), 10);
    EXPECT_EQ(m_lists->RemoveUnitInVehicle(&m_vid, &other), -4);
    _taguuid_t out{};
    // The core answers a position past the list with the zero id.
    out.Data1 = 5;
    // Data1 was set to 5 beforehand, so the zero id can only be there because the call wrote it,
    // even though it answers 0.
    EXPECT_EQ(m_lists->GetUnitIdxInfoInVehicle(&m_vid, 3, &out), 0);
    EXPECT_TRUE(Same(out, _taguuid_t{}));

    int n = 0;
    // The last two calls pass equal positions with a null vehicle and must give -4, not 10: the
    // pointer is tested first. The index printed on failure tells which call of the array it was.
    const int nulls[] = {
        m_lists->GetUnitCntInVehicle(nullptr, &n),
        m_lists->GetUnitCntInVehicle(&m_vid, nullptr),
        m_lists->GetUnitIdxInfoInVehicle(nullptr, 0, &out),
        m_lists->GetUnitIdxInfoInVehicle(&m_vid, 0, nullptr),
        m_lists->HasUnitInVehicle(nullptr, &a, &n),
        m_lists->HasUnitInVehicle(&m_vid, nullptr, &n),
        m_lists->HasUnitInVehicle(&m_vid, &a, nullptr),
        m_lists->InsertUnitToVehicle(nullptr, &a, 0),
        m_lists->InsertUnitToVehicle(&m_vid, nullptr, 0),
        m_lists->RemoveUnitInVehicle(nullptr, &a),
        m_lists->RemoveUnitInVehicle(&m_vid, nullptr),
        m_lists->ExchangeUnitInVehicle(nullptr, 0, 0),
        m_lists->ReplaceUnitInVehicle(nullptr, 0, 0),
    };
    for (size_t i = 0; i < std::size(nulls); ++i) EXPECT_EQ(nulls[i], -4) << i;
}

TEST_F(WarnVehicleUnitMgrTest, AClosedManagerChecksPointersFirstThenAnswersMinus1)
{
    const _taguuid_t a = Create(u"A");
    ASSERT_EQ(m_mgr->Close(), 0);
    int n = 0;
    _taguuid_t out{};
    // The same call with a valid out pointer gives -1 below, which shows that the pointer test
    // runs ahead of the opened test.
    EXPECT_EQ(m_lists->GetUnitIdxInfoInVehicle(&m_vid, 0, nullptr), -4);
    const int answers[] = {
        m_lists->GetUnitCntInVehicle(&m_vid, &n),
        m_lists->GetUnitIdxInfoInVehicle(&m_vid, 0, &out),
        m_lists->HasUnitInVehicle(&m_vid, &a, &n),
        m_lists->InsertUnitToVehicle(&m_vid, &a, 0),
        m_lists->RemoveUnitInVehicle(&m_vid, &a),
        m_lists->ExchangeUnitInVehicle(&m_vid, 0, 1),
        m_lists->ReplaceUnitInVehicle(&m_vid, 0, 1),
    };
    for (size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], -1) << i;
    // The refused insert, removal, exchange and replace must not be told as changes. Creating unit
    // A left no record either, as it touched no vehicle's list.
    EXPECT_TRUE(m_listen.heard.empty());
    EXPECT_EQ(m_lists->Open(0, nullptr), -1) << "closed with its root, reopened only after the units";
}

}  // namespace
