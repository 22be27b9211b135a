// The locked facade call and the Begin/End wrapper ids every flat block of the
// account, meter-board, diagnosis, warning, fuel and drive-record side uses.
#include <gtest/gtest.h>

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/accounts/OLLockedCall.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/core/api/COLUserModifyPWSinkWrapper.h"

namespace {

struct CFakeOps {
    int calls = 0;
    int Op(int v)
    {
        ++calls;
        return v;
    }
};

class FlatCallHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        COLIFWrapper::CreateMutex();
        COLIFWrapper::SetGate(OL_GATE_OPEN);
        GetOLCtrl();
        OLSetSinkWrapperMgr(&m_registry);
    }
    void TearDown() override
    {
        OLSetSinkWrapperMgr(nullptr);
        ReleaseOLCtrl();
        COLIFWrapper::SetGate(OL_GATE_OPEN);
        COLIFWrapper::DestroyMutex();
    }
    int Call(CFakeOps* ops, int value, int closed = OL_LOCKED_CLOSED)
    {
        return OLLockedCall([ops](COLMgrCtrl*) { return ops; }, [value](CFakeOps* m) { return m->Op(value); }, closed);
    }
    COLSinkWrapperMgr m_registry;
};

TEST_F(FlatCallHelpers, LockedCallPassesOnlyThroughAnOpenGateToAManager)
{
    CFakeOps ops;
    EXPECT_EQ(Call(&ops, 5), 5);
    EXPECT_EQ(ops.calls, 1);
    EXPECT_EQ(COLIFWrapper::GetCallerCount(), 0);

    for (int gate : {OL_GATE_CLOSING, OL_GATE_RELOADING}) {
        COLIFWrapper::SetGate(gate);
        EXPECT_EQ(Call(&ops, 5), -7);
        EXPECT_EQ(Call(&ops, 5, 0), 0);  // yes/no operations answer "no"
        EXPECT_EQ(ops.calls, 1);
    }
    COLIFWrapper::SetGate(OL_GATE_OPEN);

    // No manager (before the first login settled): -7, nothing called.
    EXPECT_EQ(Call(nullptr, 5), -7);
    // No interface mutex (after the flat interface was released).
    COLIFWrapper::DestroyMutex();
    EXPECT_EQ(Call(&ops, 5), -7);
    COLIFWrapper::CreateMutex();
    // No controller.
    ReleaseOLCtrl();
    EXPECT_EQ(Call(&ops, 5), -7);
    GetOLCtrl();
    EXPECT_EQ(ops.calls, 1);
    EXPECT_EQ(COLIFWrapper::GetCallerCount(), 0);
}

TEST_F(FlatCallHelpers, SingleShotKeepsAStartedWrapperAndDropsARefusedOne)
{
    tagOLIFUserModifyPWSink_t record{};
    unsigned seen = 0;
    EXPECT_EQ(OLFlatSingleShot<COLUserModifyPWSinkWrapper>(&record, [&](COLUserModifyPWSinkWrapper* w) {
                  seen = w->GetWrapperID();
                  EXPECT_EQ(m_registry.IsHasSink(seen), 1);  // registered before the operation starts
                  return 0;
              }),
              0);
    EXPECT_EQ(m_registry.IsHasSink(seen), 1);
    m_registry.RemoveSink(seen);

    EXPECT_EQ(OLFlatSingleShot<COLUserModifyPWSinkWrapper>(&record, [&](COLUserModifyPWSinkWrapper* w) {
                  seen = w->GetWrapperID();
                  return -24;
              }),
              -24);
    EXPECT_EQ(m_registry.IsHasSink(seen), 0);
    EXPECT_EQ(m_registry.GetSinkCount(), 0);

    EXPECT_EQ(OLFlatSingleShot<COLUserModifyPWSinkWrapper>(static_cast<tagOLIFUserModifyPWSink_t*>(nullptr),
                                                            [](COLUserModifyPWSinkWrapper*) { return 0; }),
              -4);
    OLSetSinkWrapperMgr(nullptr);
    int called = 0;
    EXPECT_EQ(OLFlatSingleShot<COLUserModifyPWSinkWrapper>(&record, [&](COLUserModifyPWSinkWrapper*) { return ++called, 0; }), -7);
    EXPECT_EQ(called, 0);
}

TEST_F(FlatCallHelpers, BeginEndPairKeepsTheRunningWrappersId)
{
    tagOLIFSearchSink_t record{};
    int pair = 0;
    // End with nothing begun: the manager refuses, nothing removed, still 0.
    EXPECT_EQ(OLFlatEnd(&pair, [] { return -1; }), -1);
    EXPECT_EQ(pair, 0);

    EXPECT_EQ(OLFlatBegin<COLSearchSinkWrapper>(&pair, &record, [](COLSearchSinkWrapper*) { return 0; }), 0);
    int running = pair;
    EXPECT_NE(running, 0);
    EXPECT_EQ(m_registry.IsHasSink(static_cast<unsigned>(running)), 1);

    // A second Begin the manager refuses keeps the running id and leaves no wrapper.
    EXPECT_EQ(OLFlatBegin<COLSearchSinkWrapper>(&pair, &record, [](COLSearchSinkWrapper*) { return -1; }), -1);
    EXPECT_EQ(pair, running);
    EXPECT_EQ(m_registry.GetSinkCount(), 1);

    // A refused End keeps everything; a successful one removes the running wrapper.
    EXPECT_EQ(OLFlatEnd(&pair, [] { return -1; }), -1);
    EXPECT_EQ(pair, running);
    EXPECT_EQ(OLFlatEnd(&pair, [] { return 0; }), 0);
    EXPECT_EQ(pair, 0);
    EXPECT_EQ(m_registry.GetSinkCount(), 0);

    // The diagnosis check's End removes whatever the manager answers.
    EXPECT_EQ(OLFlatBegin<COLSearchSinkWrapper>(&pair, &record, [](COLSearchSinkWrapper*) { return 0; }), 0);
    EXPECT_EQ(OLFlatEnd(&pair, [] { return -1; }, true), -1);
    EXPECT_EQ(pair, 0);
    EXPECT_EQ(m_registry.GetSinkCount(), 0);
}

}  // namespace
