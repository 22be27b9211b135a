/*
 * Fills the description of one watchable item from the core's record, clearing it first so that
 * nothing of an earlier record remains.
 */
#include "client/facade/DEZUVMonitorItem.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVMonitorItem::clear() { *this = DEZUVMonitorItem(); }

void DEZUVMonitorItemFromRecord(const tagOLMonitorItem_t& record, DEZUVMonitorItem& item) {
  item.clear();
  item.itemId = static_cast<uint32_t>(record.itemId);
  item.valueMVK = record.kind;
  item.title = DEZUVTextFromRecord(record.name);
  item.unit = DEZUVTextFromRecord(record.unit);
}
