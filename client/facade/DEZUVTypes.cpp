/*
 * Compares the facade's plain types, ids by their bytes and the others field by field. The id's
 * members add up to its sixteen bytes, so no padding can upset memcmp.
 */
#include "client/facade/DEZUVTypes.h"

#include <cstring>

bool operator==(const _DEZUVUuid_t& a, const _DEZUVUuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

bool DEZUVUuidIsZero(const _DEZUVUuid_t& id) { return id == _DEZUVUuid_t{}; }

bool operator==(const _DEZUVShapePoint_t& a, const _DEZUVShapePoint_t& b) { return a.x == b.x && a.y == b.y; }

bool operator==(const _DEZUVRect_t& a, const _DEZUVRect_t& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
