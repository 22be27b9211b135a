// DEZUVDiagModeCheckItem.h - one root check item of a mode unit with the
// sub-items the user chose under it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/facade/DEZUVTypes.h"

// A list of item ids the editors hand around: nil or a list.
using DEZUVDiagIds = std::shared_ptr<std::vector<uint32_t>>;

class DEZUVDiagModeCheckItem {
public:
  uint32_t itemId = 0;
  DEZUVDiagIds subItems;  // in the order chosen; nil or empty when none

  void clear();
  // Appends the sub-item ids to ids.
  void getAlreadSeledItemIds(std::vector<uint32_t>* ids) const;
  // Appends, creating the list when nil; ids already there stay (an id can
  // then occur twice).
  void addSeledItemIds(const std::vector<uint32_t>& ids);
  // Replaces the list's entries, creating it when nil.
  void setSeledItemIds(const std::vector<uint32_t>& ids);
  // The id and, when the source has one, a list of its own.
  std::shared_ptr<DEZUVDiagModeCheckItem> clone() const;
};
