// Delivery of asynchronous outcomes: the request slot's rules (ids, busy
// starts, ends, one-shots), the hop from the logic's threads to the main
// loop, and what is dropped (ended or replaced requests, empty slots, gone
// managers).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/IOLIOSDelegate.h"
#include "client/facade/TDEZUVRequestSlot.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "tests/client/facade/FacadeTestKit.h"

namespace {

using facadetest::FacadeTest;

// A search delegate without the optional picture method.
class CFinishOnly : public DEZUVSearchDelegate {
 public:
  void onFinished(int result) override { results.push_back(result); }
  std::vector<int> results;
};

class CWithPictures : public CFinishOnly {
 public:
  void onPicUpdate(int index, bool wholeFinished) override { pictures.emplace_back(index, wholeFinished); }
  std::vector<std::pair<int, bool>> pictures;
};

class COneShot : public IOLIOSDelegate {
 public:
  void onFinished(int result) override {
    results.push_back(result);
    thread = std::this_thread::get_id();
    if (then) then();
  }
  std::vector<int> results;
  std::thread::id thread;
  std::function<void()> then;
};

// A manager with one search kind and one one-shot kind, wired as the
// facade's managers are.
class CTestMgr : public std::enable_shared_from_this<CTestMgr> {
 public:
  void onSearchFinished(const _DEZUVSearchDelegateRet_t& r) {
    DEZUVPostOutcome(weak_from_this(), &CTestMgr::procSearchFinished, r);
  }
  void procSearchFinished(const _DEZUVSearchDelegateRet_t& r) { search.deliverFinished(r); }
  void onSearchPicUpdated(const _DEZUVSearchDelegateRet_t& r) {
    DEZUVPostOutcome(weak_from_this(), &CTestMgr::procSearchPicUpdated, r);
  }
  void procSearchPicUpdated(const _DEZUVSearchDelegateRet_t& r) { search.deliverPicture(r); }
  void onOneShotFinished(const _DEZUVDelegateRet_t& r) {
    DEZUVPostOutcome(weak_from_this(), &CTestMgr::procOneShotFinished, r);
  }
  void procOneShotFinished(const _DEZUVDelegateRet_t& r) { oneShot.deliverOneShot(r); }

  TDEZUVRequestSlot<DEZUVSearchDelegate> search;
  TDEZUVRequestSlot<IOLIOSDelegate> oneShot;
};

std::mutex g_mgrLock;
std::shared_ptr<CTestMgr> g_mgr;

std::shared_ptr<CTestMgr> FindTestMgr() {
  std::lock_guard<std::mutex> lock(g_mgrLock);
  return g_mgr;
}

constexpr auto kSearchDone = &DEZUVSearchFinishedSink<CTestMgr, &FindTestMgr, &CTestMgr::onSearchFinished>;
constexpr auto kSearchPic = &DEZUVPicUpdateSink<CTestMgr, &FindTestMgr, &CTestMgr::onSearchPicUpdated>;
constexpr auto kOneShotDone = &DEZUVFinishedSink<CTestMgr, &FindTestMgr, &CTestMgr::onOneShotFinished>;

class Delivery : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    std::lock_guard<std::mutex> lock(g_mgrLock);
    g_mgr = std::make_shared<CTestMgr>();
    mgr = g_mgr;
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(g_mgrLock);
      g_mgr.reset();
    }
    mgr.reset();
    FacadeTest::TearDown();
  }
  // Begins a search whose flat function hands back result, keeping the
  // callback record as the online logic would.
  bool BeginSearch(DEZUVSearchDelegate* d, int result = 0) {
    return mgr->search.begin(d, [&](void* context) {
      record = tagOLIFSearchSink_t{context, kSearchDone, kSearchPic};
      return result;
    });
  }
  // The outcome, from another thread as the logic sends it.
  static void FromLogicThread(const std::function<void()>& fn) { std::thread(fn).join(); }

  std::shared_ptr<CTestMgr> mgr;
  tagOLIFSearchSink_t record{};
};

TEST_F(Delivery, FirstRequestCarriesTwoAndABusyKindRefusesAStart) {
  CFinishOnly first, second;
  EXPECT_EQ(mgr->search.requestId(), 1);
  ASSERT_TRUE(BeginSearch(&first));
  EXPECT_EQ(DEZUVMainThread::requestOfContext(record.context), 2);
  const tagOLIFSearchSink_t firstRecord = record;
  EXPECT_FALSE(BeginSearch(&second));
  EXPECT_EQ(mgr->search.delegate(), &first);
  EXPECT_EQ(mgr->search.requestId(), 2);

  // The completion leaves the search open: still busy, results still reach it.
  FromLogicThread([&] { firstRecord.OnFinished(firstRecord.context, 0); });
  EXPECT_TRUE(first.results.empty());  // nothing before the main loop turns
  Pump();
  EXPECT_EQ(first.results, std::vector<int>{0});
  EXPECT_FALSE(BeginSearch(&second));
  EXPECT_TRUE(mgr->search.next([] { return 0; }));
  FromLogicThread([&] { firstRecord.OnFinished(firstRecord.context, -17); });
  Pump();
  EXPECT_EQ(first.results, (std::vector<int>{0, -17}));
  EXPECT_TRUE(second.results.empty());
}

TEST_F(Delivery, RefusedStartClearsTheSlotAndKeepsTheIdAdvanced) {
  CFinishOnly d;
  EXPECT_FALSE(BeginSearch(&d, -7));
  EXPECT_FALSE(mgr->search.isOpen());
  EXPECT_EQ(mgr->search.requestId(), 2);
  EXPECT_FALSE(mgr->search.next([] { return 0; }));
  ASSERT_TRUE(BeginSearch(&d));
  EXPECT_EQ(DEZUVMainThread::requestOfContext(record.context), 3);
}

TEST_F(Delivery, EndedRequestsDropTheirOutcomes) {
  CWithPictures d;
  ASSERT_TRUE(BeginSearch(&d));
  const tagOLIFSearchSink_t old = record;
  // A failing end keeps the request open and its outcomes coming.
  EXPECT_FALSE(mgr->search.end([] { return -1; }));
  FromLogicThread([&] { old.OnPicUpdate(old.context, 0, 0); });
  EXPECT_TRUE(mgr->search.end([] { return 0; }));
  EXPECT_EQ(mgr->search.requestId(), 3);
  FromLogicThread([&] {
    old.OnFinished(old.context, 0);
    old.OnPicUpdate(old.context, 1, 1);
  });
  Pump();
  EXPECT_TRUE(d.results.empty());
  EXPECT_TRUE(d.pictures.empty());  // queued before the end, delivered after it: dropped too
  // Nothing open: the kind's own answer.
  EXPECT_TRUE(mgr->search.end([] { return -1; }));
  EXPECT_FALSE(mgr->search.end([] { return -1; }, false));
}

// An end that does not reach the logic (its managers are being reopened for
// another account) comes from a screen that may be going away: its delegate
// hears nothing more, and the end is made again before the kind's next begin,
// so the logic's running search is ended and not left refusing every begin.
TEST_F(Delivery, AnEndThatDoesNotReachTheLogicForgetsTheDelegateAndIsMadeAgainFirst) {
  auto d = std::make_unique<CFinishOnly>();
  ASSERT_TRUE(BeginSearch(d.get()));
  const tagOLIFSearchSink_t old = record;
  int gate = TDEZUVRequestSlot<DEZUVSearchDelegate>::kNotReached;
  int endCalls = 0;
  auto endFn = [&gate, &endCalls] {
    ++endCalls;
    return gate;
  };
  EXPECT_FALSE(mgr->search.end(endFn));
  EXPECT_FALSE(mgr->search.isOpen());
  EXPECT_TRUE(mgr->search.endOwed());
  d.reset();  // the screen is gone
  FromLogicThread([&] { old.OnFinished(old.context, 0); });
  Pump();  // would reach the freed delegate (ASan) if it were kept

  // Still closed at the next begin: the begin goes on, and the end stays owed
  // while the logic has not taken a new request.
  CFinishOnly next;
  EXPECT_FALSE(BeginSearch(&next, -7));
  EXPECT_EQ(endCalls, 2);
  EXPECT_TRUE(mgr->search.endOwed());
  // Open again: the owed end is made, then the begin.
  gate = 0;
  ASSERT_TRUE(BeginSearch(&next));
  EXPECT_EQ(endCalls, 3);
  EXPECT_FALSE(mgr->search.endOwed());
  FromLogicThread([&] { record.OnFinished(record.context, 5); });
  Pump();
  EXPECT_EQ(next.results, (std::vector<int>{5}));

  // Any other failing end still keeps the request open.
  EXPECT_FALSE(mgr->search.end([] { return -1; }));
  EXPECT_TRUE(mgr->search.isOpen());
  EXPECT_FALSE(mgr->search.endOwed());
  // An owed end is also paid by an end with nothing open.
  gate = TDEZUVRequestSlot<DEZUVSearchDelegate>::kNotReached;
  EXPECT_FALSE(mgr->search.end(endFn));
  gate = 0;
  EXPECT_TRUE(mgr->search.end([] { return -1; }));
  EXPECT_FALSE(mgr->search.endOwed());
  EXPECT_EQ(endCalls, 5);
}

TEST_F(Delivery, PictureNoticesReachOnlyDelegatesThatTakeThem) {
  CWithPictures with;
  ASSERT_TRUE(BeginSearch(&with));
  FromLogicThread([&] {
    record.OnFinished(record.context, 0);
    record.OnPicUpdate(record.context, 0, 0);
    record.OnPicUpdate(record.context, 1, 1);
  });
  Pump();
  EXPECT_EQ(with.results, std::vector<int>{0});
  EXPECT_EQ(with.pictures, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
  ASSERT_TRUE(mgr->search.end([] { return 0; }));

  CFinishOnly without;
  ASSERT_TRUE(BeginSearch(&without));
  FromLogicThread([&] {
    record.OnPicUpdate(record.context, 0, 1);
    record.OnFinished(record.context, -21);
  });
  Pump();
  EXPECT_EQ(without.results, std::vector<int>{-21});
}

TEST_F(Delivery, OneShotClearsItsSlotAndAReplacedOneIsDropped) {
  COneShot first, second;
  tagOLIFUserModifyPWSink_t a{}, b{};
  ASSERT_TRUE(mgr->oneShot.replace(&first, [&](void* c) {
    a = {c, kOneShotDone};
    return 0;
  }));
  // Restarted before the first outcome arrived: only the second is delivered.
  ASSERT_TRUE(mgr->oneShot.replace(&second, [&](void* c) {
    b = {c, kOneShotDone};
    return 0;
  }));
  FromLogicThread([&] {
    a.OnFinished(a.context, 0);
    b.OnFinished(b.context, -24);
  });
  Pump();
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.results, std::vector<int>{-24});
  EXPECT_EQ(second.thread, std::this_thread::get_id());
  EXPECT_FALSE(mgr->oneShot.isOpen());
  EXPECT_EQ(mgr->oneShot.requestId(), 3);

  // A refused call clears the delegate it stored first.
  EXPECT_FALSE(mgr->oneShot.replace(&first, [](void*) { return -4; }));
  EXPECT_FALSE(mgr->oneShot.isOpen());
}

// The slot is cleared before the delegate hears its outcome, so a delegate
// that starts its next request from there keeps that request.
TEST_F(Delivery, OneShotStartedFromItsOwnCompletionStaysOpen) {
  COneShot d;
  tagOLIFUserModifyPWSink_t rec{};
  auto start = [&] {
    return mgr->oneShot.replace(&d, [&](void* c) {
      rec = {c, kOneShotDone};
      return 0;
    });
  };
  d.then = [&] {
    d.then = nullptr;
    EXPECT_TRUE(start());
  };
  ASSERT_TRUE(start());
  FromLogicThread([&] { rec.OnFinished(rec.context, 0); });
  Pump();
  EXPECT_EQ(d.results, std::vector<int>{0});
  EXPECT_EQ(mgr->oneShot.delegate(), &d);
  FromLogicThread([&] { rec.OnFinished(rec.context, 5); });
  Pump();
  EXPECT_EQ(d.results, (std::vector<int>{0, 5}));
  EXPECT_FALSE(mgr->oneShot.isOpen());
}

// An outcome of the current id can find the slot empty (delivered twice, or
// the manager forgot its delegate): it reaches no one and breaks nothing.
TEST_F(Delivery, OutcomesForAnEmptySlotAreDropped) {
  COneShot d;
  tagOLIFUserModifyPWSink_t rec{};
  ASSERT_TRUE(mgr->oneShot.replace(&d, [&](void* c) {
    rec = {c, kOneShotDone};
    return 0;
  }));
  FromLogicThread([&] {
    rec.OnFinished(rec.context, 0);
    rec.OnFinished(rec.context, 1);
  });
  Pump();
  EXPECT_EQ(d.results, std::vector<int>{0});

  CWithPictures s;
  ASSERT_TRUE(BeginSearch(&s));
  mgr->search.clear();
  FromLogicThread([&] {
    record.OnFinished(record.context, 0);
    record.OnPicUpdate(record.context, 0, 1);
  });
  Pump();
  EXPECT_TRUE(s.results.empty());
  EXPECT_TRUE(s.pictures.empty());
}

// Outcomes sent from three threads arrive in the order they were sent.
TEST_F(Delivery, OutcomesFromThreeThreadsKeepTheirOrder) {
  CWithPictures d;
  ASSERT_TRUE(BeginSearch(&d));
  const tagOLIFSearchSink_t rec = record;
  std::mutex turn;
  int sent = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        std::lock_guard<std::mutex> lock(turn);
        rec.OnPicUpdate(rec.context, sent++, 0);
      }
    });
  }
  // The main loop delivers while the threads still send.
  while (d.pictures.size() < 600) {
    Pump();
    std::this_thread::yield();
  }
  for (std::thread& t : threads) t.join();
  ASSERT_EQ(d.pictures.size(), 600u);
  for (int i = 0; i < 600; ++i) EXPECT_EQ(d.pictures[static_cast<size_t>(i)].first, i);
}

// A manager gone (or never found) takes its outcomes with it.
TEST_F(Delivery, OutcomesOfAGoneManagerAreDropped) {
  CFinishOnly d;
  ASSERT_TRUE(BeginSearch(&d));
  const tagOLIFSearchSink_t rec = record;
  FromLogicThread([&] { rec.OnFinished(rec.context, 0); });
  std::weak_ptr<CTestMgr> weak = mgr;
  {
    std::lock_guard<std::mutex> lock(g_mgrLock);
    g_mgr.reset();
  }
  mgr.reset();
  EXPECT_TRUE(weak.expired());
  FromLogicThread([&] { rec.OnFinished(rec.context, 0); });  // found nothing
  Pump();
  EXPECT_TRUE(d.results.empty());
}

TEST_F(Delivery, WithoutAMainLoopNothingIsQueued) {
  ui::MainLoop::setCurrent(nullptr);
  bool ran = false;
  EXPECT_FALSE(DEZUVMainThread::post([&] { ran = true; }));
  ui::MainLoop::setCurrent(&m_loop);
  Pump();
  EXPECT_FALSE(ran);
}

// Through the online logic: a unit search answers on the logic's thread,
// the delegate hears it on the main thread.
TEST_F(Delivery, SearchThroughTheOnlineLogic) {
  ASSERT_TRUE(Start());
  // A refused one-shot (the account's password is not "old") leaves its slot empty.
  COneShot pw;
  EXPECT_FALSE(mgr->oneShot.replace(&pw, [](void* c) {
    const tagOLIFUserModifyPWSink_t sink{c, kOneShotDone};
    return OLUserInfoModifyPassword(u"new", u"old", &sink);
  }));
  EXPECT_FALSE(mgr->oneShot.isOpen());

  CFinishOnly d;
  ASSERT_TRUE(mgr->search.begin(&d, [](void* c) {
    const tagOLIFSearchSink_t sink{c, kSearchDone, kSearchPic};
    return OLVIUnitBeginSearchUnits(1, 10, &sink);
  }));
  ASSERT_TRUE(PumpUntil([&] { return !d.results.empty(); }));
  EXPECT_TRUE(mgr->search.isOpen());
  EXPECT_TRUE(mgr->search.end([] { return OLVIUnitEndSearchUnits(); }));
  Pump();
  EXPECT_EQ(d.results.size(), 1u);
  EXPECT_TRUE(pw.results.empty());
}

}  // namespace
