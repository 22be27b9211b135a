/*
 * Pictures sit in a recency list, and a map from key to list node spares lookups and erasures a
 * walk over it. List, map and byte total change together under one mutex, which the Locked helpers
 * expect the caller to hold. An evicted picture lives on while a caller still shares it.
 */
#include "platform/image/CImageCache.h"

namespace {
size_t CostOf(const std::shared_ptr<const CImage>& image) { return image ? image->ByteSize() : 0; }
}  // namespace

std::shared_ptr<const CImage> CImageCache::Find(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_index.find(key);
  if (it == m_index.end()) return nullptr;
  // Splice relinks the node in place, so the iterator held in the index stays valid.
  m_lru.splice(m_lru.begin(), m_lru, it->second);
  return it->second->second;
}

void CImageCache::Put(const std::string& key, std::shared_ptr<const CImage> image) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_index.find(key);
  // The old entry goes even when the new picture is then refused, so the key ends up absent.
  if (it != m_index.end()) EraseLocked(it->second);
  const size_t cost = CostOf(image);
  if (!image || cost > m_maxBytes) return;
  // With a bound of 100, 80 held and a cost of 30, entries leave from the tail until at most 70
  // remain.
  TrimLocked(cost);
  m_lru.emplace_front(key, std::move(image));
  m_index[key] = m_lru.begin();
  m_bytes += cost;
}

void CImageCache::Remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_index.find(key);
  if (it != m_index.end()) EraseLocked(it->second);
}

void CImageCache::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lru.clear();
  m_index.clear();
  m_bytes = 0;
}

void CImageCache::SetMaxBytes(size_t maxBytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_maxBytes = maxBytes;
  TrimLocked(0);
}

size_t CImageCache::MaxBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_maxBytes;
}

size_t CImageCache::Bytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bytes;
}

size_t CImageCache::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lru.size();
}

void CImageCache::EraseLocked(std::list<Entry>::iterator it) {
  m_bytes -= CostOf(it->second);
  // The key lives inside the list node, so the index entry has to go before the node does.
  m_index.erase(it->first);
  m_lru.erase(it);
}

void CImageCache::TrimLocked(size_t room) {
  while (!m_lru.empty() && m_bytes + room > m_maxBytes) EraseLocked(std::prev(m_lru.end()));
}
