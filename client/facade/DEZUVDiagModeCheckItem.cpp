/*
 * Holds the sub-item ids selected under one item, in a shared list that stays null until ids are
 * first added or set.
 */
#include "client/facade/DEZUVDiagModeCheckItem.h"

void DEZUVDiagModeCheckItem::clear() { *this = DEZUVDiagModeCheckItem(); }

void DEZUVDiagModeCheckItem::getAlreadSeledItemIds(std::vector<uint32_t>* ids) const {
  // The ids are appended, so what the caller's list already holds stays.
  if (ids == nullptr || !subItems) return;
  ids->insert(ids->end(), subItems->begin(), subItems->end());
}

void DEZUVDiagModeCheckItem::addSeledItemIds(const std::vector<uint32_t>& ids) {
  if (!subItems) subItems = std::make_shared<std::vector<uint32_t>>();
  // Duplicates are kept.
  subItems->insert(subItems->end(), ids.begin(), ids.end());
}

void DEZUVDiagModeCheckItem::setSeledItemIds(const std::vector<uint32_t>& ids) {
  if (!subItems) subItems = std::make_shared<std::vector<uint32_t>>();
  subItems->assign(ids.begin(), ids.end());
}

std::shared_ptr<DEZUVDiagModeCheckItem> DEZUVDiagModeCheckItem::clone() const {
  auto copy = std::make_shared<DEZUVDiagModeCheckItem>();
  copy->itemId = itemId;
  // The list itself is copied; sharing the pointer would let edits to the clone change the
  // original.
  if (subItems) copy->subItems = std::make_shared<std::vector<uint32_t>>(*subItems);
  return copy;
}
