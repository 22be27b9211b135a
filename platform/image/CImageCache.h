// CImageCache.h - decoded pictures kept in memory by key (a URL), bounded in
// bytes: the least recently used go first when a new one needs room, and a
// picture larger than the whole bound is not kept. Safe from any thread;
// pictures are shared and never change once kept.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/image/CImage.h"

class CImageCache {
 public:
  explicit CImageCache(size_t maxBytes) : m_maxBytes(maxBytes) {}

  // Null when absent; a hit becomes the most recently used.
  std::shared_ptr<const CImage> Find(const std::string& key);
  // Replaces what the key had.
  void Put(const std::string& key, std::shared_ptr<const CImage> image);
  void Remove(const std::string& key);
  void Clear();

  // Shrinks at once when the new bound is smaller.
  void SetMaxBytes(size_t maxBytes);
  size_t MaxBytes() const;
  size_t Bytes() const;
  size_t Count() const;

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const CImage>>;
  void EraseLocked(std::list<Entry>::iterator it);
  void TrimLocked(size_t room);

  mutable std::mutex m_mutex;
  size_t m_maxBytes;
  size_t m_bytes = 0;
  std::list<Entry> m_lru;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};
