/*
 * Keeps a mode unit's check list as nested roots and answers questions about it in flat positions.
 * One private walk finds the root and block start for a position, and the index methods work from
 * those two results. Null roots are skipped by the walk, the count, the getter, the clone and the
 * record writer alike, which keeps positions, totals and exported arrays in step. Two edit methods
 * replace or extend the list from a pair of parallel id lists, and the record functions translate
 * it to and from parallel arrays.
 */
#include "client/facade/DEZUVDiagModeDashBoard.h"

#include "client/facade/DEZUVConvert.h"

namespace {

// Walks the flat list to the root whose block holds idx: the root and the
// block's start. Null for a negative position or one beyond the end.
const DEZUVDiagModeCheckItem* RootAt(const DEZUVArray<DEZUVDiagModeCheckItem>& items, int idx, int64_t* start) {
  // The negative test must come first, because a negative idx would satisfy the block test below
  // on the first root. On every null result start is left untouched, so callers initialise it.
  if (!items || idx < 0) return nullptr;
  int64_t s = 0;
  for (const auto& root : *items) {
    if (!root) continue;
    const int64_t n = root->subItems ? static_cast<int64_t>(root->subItems->size()) : 0;
    // The bound is inclusive because the root itself takes the first position of its block. With
    // roots of 2 and 0 sub-items the blocks start at 0 and 3: idx 2 passes 2 <= 0 + 2 in the
    // first, while idx 3 fails there and passes 3 <= 3 + 0 in the second.
    if (idx <= s + n) {
      *start = s;
      return root.get();
    }
    s += n + 1;
  }
  return nullptr;
}

// The result refers either into leafIds or to one static empty list, so no copy is made and the
// reference holds as long as leafIds does.
const std::vector<uint32_t>& LeavesAt(const std::vector<std::vector<uint32_t>>& leafIds, size_t i) {
  static const std::vector<uint32_t> kNone;
  return i < leafIds.size() ? leafIds[i] : kNone;
}

}  // namespace

void DEZUVDiagModeDashBoard::clear() { *this = DEZUVDiagModeDashBoard(); }

void DEZUVDiagModeDashBoard::getAlreadSeledRootItemIds(std::vector<uint32_t>* rootIds,
                                                       std::vector<std::vector<uint32_t>>* leafIds) const {
  if (rootIds != nullptr) rootIds->clear();
  if (leafIds != nullptr) leafIds->clear();
  if (!checkItems) return;
  for (const auto& root : *checkItems) {
    if (!root) continue;
    if (rootIds != nullptr) rootIds->push_back(root->itemId);
    if (leafIds != nullptr) {
      std::vector<uint32_t> leaves;
      root->getAlreadSeledItemIds(&leaves);
      // Pushed even when empty, so that entry i of both lists describes the same root.
      leafIds->push_back(std::move(leaves));
    }
  }
}

void DEZUVDiagModeDashBoard::setRootItemIds(const std::vector<uint32_t>& rootIds,
                                            const std::vector<std::vector<uint32_t>>& leafIds) {
  if (!checkItems) checkItems = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagModeCheckItem>>>();
  // Emptied in place, so any other holder of this list pointer sees the new content too.
  checkItems->clear();
  for (size_t i = 0; i < rootIds.size(); ++i) {
    auto root = std::make_shared<DEZUVDiagModeCheckItem>();
    root->itemId = rootIds[i];
    root->setSeledItemIds(LeavesAt(leafIds, i));
    checkItems->push_back(std::move(root));
  }
}

void DEZUVDiagModeDashBoard::addSeledRootItemIds(const std::vector<uint32_t>& rootIds,
                                                 const std::vector<std::vector<uint32_t>>& leafIds) {
  // Only the roots present before the call are searched: a root id given
  // twice makes two new roots.
  const size_t before = checkItems ? checkItems->size() : 0;
  for (size_t i = 0; i < rootIds.size(); ++i) {
    DEZUVDiagModeCheckItem* found = nullptr;
    // With a present root 5 and rootIds {5, 7, 7}, before is 1: the 5 extends the present root and
    // each 7 fails the search, giving roots 5, 7, 7.
    for (size_t r = 0; r < before && found == nullptr; ++r) {
      DEZUVDiagModeCheckItem* root = (*checkItems)[r].get();
      if (root != nullptr && root->itemId == rootIds[i]) found = root;
    }
    if (found == nullptr) {
      if (!checkItems) checkItems = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagModeCheckItem>>>();
      auto root = std::make_shared<DEZUVDiagModeCheckItem>();
      root->itemId = rootIds[i];
      // Taken before the move below empties root; the object itself stays where it is, now owned
      // by the list, so found remains valid for the append.
      found = root.get();
      checkItems->push_back(std::move(root));
    }
    found->addSeledItemIds(LeavesAt(leafIds, i));
  }
}

int DEZUVDiagModeDashBoard::totalItemNodeCnt() const {
  if (!checkItems) return 0;
  int64_t total = 0;
  for (const auto& root : *checkItems) {
    if (!root) continue;
    // Counts the same block size that RootAt steps over, so the valid positions run from 0 to the
    // total minus 1.
    total += 1 + (root->subItems ? static_cast<int64_t>(root->subItems->size()) : 0);
  }
  return static_cast<int>(total);
}

bool DEZUVDiagModeDashBoard::isCheckItemAtIdx(int idx) const {
  int64_t start = 0;
  // The null test is needed: on an empty list start stays 0, and idx 0 would otherwise pass as a
  // root. It also runs RootAt before start is read.
  return RootAt(checkItems, idx, &start) != nullptr && idx == start;
}

uint32_t DEZUVDiagModeDashBoard::checkItemIdAtIdx(int idx) const {
  int64_t start = 0;
  const DEZUVDiagModeCheckItem* root = RootAt(checkItems, idx, &start);
  return root != nullptr ? root->itemId : 0;
}

int DEZUVDiagModeDashBoard::checkItemLeafIdAt(int idx) const {
  int64_t start = 0;
  const DEZUVDiagModeCheckItem* root = RootAt(checkItems, idx, &start);
  if (root == nullptr || idx == start) return 0;
  // With a block starting at 3, idx 5 reads entry 1. The list cannot be nil here, since a position
  // past start lies in the block only when the root has sub-items.
  return static_cast<int>((*root->subItems)[static_cast<size_t>(idx - start - 1)]);
}

std::shared_ptr<DEZUVDiagModeDashBoard> DEZUVDiagModeDashBoard::clone() const {
  auto copy = std::make_shared<DEZUVDiagModeDashBoard>();
  copy->startCond = startCond;
  copy->startParam = startParam;
  copy->checkItems = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagModeCheckItem>>>();
  if (checkItems) {
    for (const auto& root : *checkItems) {
      // Each root is cloned rather than shared, so edits to the copy do not reach the source; null
      // roots are dropped.
      if (root) copy->checkItems->push_back(root->clone());
    }
  }
  return copy;
}

void DEZUVDiagModeDashBoardToRecord(const DEZUVDiagModeDashBoard* board, tagOLDiagModeDashBoard_t& record) {
  DEZUVZeroRecord(&record);
  if (board == nullptr) return;
  record.startCond = board->startCond;
  record.startParam = static_cast<int32_t>(board->startParam);
  // The non-null roots are gathered first so that the arrays get their exact size and the count
  // covers no gaps.
  std::vector<const DEZUVDiagModeCheckItem*> roots;
  if (board->checkItems) {
    for (const auto& root : *board->checkItems) {
      if (root) roots.push_back(root.get());
    }
  }
  if (roots.empty()) return;
  const size_t n = roots.size();
  record.count = static_cast<int32_t>(n);
  record.itemIds = new int32_t[n]();
  record.subItemCounts = new int32_t[n]();
  // The trailing parentheses set every row pointer to null; a root without sub-items keeps that
  // null, which the reader takes as no sub-items.
  record.subItems = new int32_t*[n]();
  for (size_t i = 0; i < n; ++i) {
    record.itemIds[i] = static_cast<int32_t>(roots[i]->itemId);
    const size_t leaves = roots[i]->subItems ? roots[i]->subItems->size() : 0;
    record.subItemCounts[i] = static_cast<int32_t>(leaves);
    if (leaves == 0) continue;
    record.subItems[i] = new int32_t[leaves];
    for (size_t j = 0; j < leaves; ++j) record.subItems[i][j] = static_cast<int32_t>((*roots[i]->subItems)[j]);
  }
}

void DEZUVDiagModeDashBoardFromRecord(const tagOLDiagModeDashBoard_t& record, DEZUVDiagModeDashBoard& board) {
  board.clear();
  board.startCond = record.startCond;
  board.startParam = static_cast<uint32_t>(record.startParam);
  if (record.count <= 0 || record.itemIds == nullptr) return;
  board.checkItems = DEZUVArrayFromRecords<DEZUVDiagModeCheckItem>(
      record.count, [&](size_t i, DEZUVDiagModeCheckItem& root) {
        root.itemId = static_cast<uint32_t>(record.itemIds[i]);
        const int32_t leaves = record.subItemCounts != nullptr ? record.subItemCounts[i] : 0;
        // Leaves just this callback: the root stays in the list with its id and nil sub-items,
        // whether its count is 0 or less or an array is absent.
        if (leaves <= 0 || record.subItems == nullptr || record.subItems[i] == nullptr) return;
        root.subItems = std::make_shared<std::vector<uint32_t>>();
        root.subItems->reserve(static_cast<size_t>(leaves));
        for (int32_t j = 0; j < leaves; ++j) root.subItems->push_back(static_cast<uint32_t>(record.subItems[i][j]));
      });
}
