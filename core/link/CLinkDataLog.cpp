/*
 * Collects link bytes in a memory buffer and writes each full or flushed buffer as one compressed
 * file. Enable allocates the raw and the output buffer, AddData fills the raw one, and SaveToFile
 * empties it whether or not a file could be written. The mutex guards the buffers, the folder and
 * the log id; the atomic flag lets callers leave early while the log is off. The files of one
 * on-period share a log id, and switching off draws a new one.
 */
#include "core/link/CLinkDataLog.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Obd2Core {

CLinkDataLog& CLinkDataLog::Global() {
  static CLinkDataLog log;
  return log;
}

CLinkDataLog::CLinkDataLog() : m_mutex(SysCreateMutex()) {
  memset(m_folder, 0, sizeof(m_folder));
  memset(m_filePath, 0, sizeof(m_filePath));
  memset(m_logId, 0, sizeof(m_logId));
  NewLogId();
}

CLinkDataLog::~CLinkDataLog() {
  {
    CSysAutoLock lock(m_mutex);
    if (m_enabled.load() != 0) SaveToFile();
    m_enabled.store(0);
    free(m_buffer);
    free(m_outBuffer);
    m_buffer = nullptr;
    m_outBuffer = nullptr;
    m_capacity = 0;
    m_outCapacity = 0;
    m_used = 0;
  }
  // The inner block has released the lock by now; its unlock must not run on a closed mutex.
  SysCloseMutex(m_mutex);
  m_mutex = nullptr;
}

void CLinkDataLog::NewLogId() {
  _taguuid_t id;
  memset(&id, 0, sizeof(id));
  SysUuidGenerate(&id);
  char text[33];
  memset(text, 0, sizeof(text));
  SysUuidToStr(&id, text);
  // Clearing all 34 bytes first keeps the 32 copied characters zero-terminated.
  memset(m_logId, 0, sizeof(m_logId));
  memcpy(m_logId, text, 32);
}

void CLinkDataLog::GetLogId(char out[34]) {
  CSysAutoLock lock(m_mutex);
  memcpy(out, m_logId, sizeof(m_logId));
}

void CLinkDataLog::AddData(const void* data, int32_t length) {
  if (m_enabled.load() == 0 || data == nullptr || length <= 0) return;
  CSysAutoLock lock(m_mutex);
  // Checked again because Enable(0) may have freed the buffers while this call waited for the
  // lock.
  if (m_enabled.load() == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // The sum is formed in 64 bits, so a huge length cannot wrap past the test. A piece that exactly
  // fills the buffer stays in memory until the next save.
  if (m_used + static_cast<int64_t>(length) > m_capacity) SaveToFile();
  // A piece larger than the whole buffer goes out in full slices.
  while (length > m_capacity) {
    // The save above left the buffer empty, so slices start at offset 0. A 600000-byte piece gives
    // two slices of 262144 and leaves 75712 bytes for the copy after the loop.
    memcpy(m_buffer, p, static_cast<size_t>(m_capacity));
    m_used = m_capacity;
    SaveToFile();
    p += m_capacity;
    length -= m_capacity;
  }
  memcpy(m_buffer + m_used, p, static_cast<size_t>(length));
  m_used += length;
}

void CLinkDataLog::SaveToFile() {
  if (m_used <= 0 || m_buffer == nullptr || m_outBuffer == nullptr) return;
  uint32_t outLen = static_cast<uint32_t>(m_outCapacity);
  const int32_t packed = SysCompress(m_buffer, static_cast<uint32_t>(m_used), m_outBuffer, &outLen);
  m_used = 0;  // whatever happens below, these bytes are done
  if (packed != 0) return;
  // Two saves within one second would give the same name and the second file
  // would replace the first: the time number moves on instead.
  int64_t stamp = SysGetTime();
  // With a last stamp of 1000, a save at 1000 gets 1001 and another at 1000 gets 1002.
  if (stamp <= m_lastStamp) stamp = m_lastStamp + 1;
  m_lastStamp = stamp;
  const int n = snprintf(m_filePath, sizeof(m_filePath), "%s%s_%" PRId64 ".txt", m_folder, m_logId, stamp);
  if (n <= 0 || n >= static_cast<int>(sizeof(m_filePath))) return;
  FILE* f = SysFOpen(m_filePath, "w+b");
  if (f == nullptr) return;  // the bytes are dropped; the log stays on
  const size_t wrote = fwrite(m_outBuffer, 1, outLen, f);
  const int closed = fclose(f);
  if (wrote != outLen || closed != 0) remove(m_filePath);  // no truncated file left behind
}

void CLinkDataLog::Enable(int32_t on, const char* folder) {
  CSysAutoLock lock(m_mutex);
  if (on != 0) {
    if (folder == nullptr || m_enabled.load() != 0) return;
    const size_t len = strnlen(folder, sizeof(m_folder));
    if (len == 0) return;
    const bool hasSep = folder[len - 1] == '/' || folder[len - 1] == '\\';
    // Room must remain for the separator and the final zero: 510 characters without a separator
    // pass, 511 pass only if they already end in one.
    if (len + (hasSep ? 0 : 1) >= sizeof(m_folder)) return;
    uint8_t* buffer = static_cast<uint8_t*>(calloc(LINK_DATA_LOG_CAPACITY, 1));
    uint8_t* out = static_cast<uint8_t*>(calloc(LINK_DATA_LOG_OUT_CAPACITY, 1));
    if (buffer == nullptr || out == nullptr) {
      free(buffer);
      free(out);
      return;
    }
    memset(m_folder, 0, sizeof(m_folder));
    memset(m_filePath, 0, sizeof(m_filePath));
    memcpy(m_folder, folder, len);
    if (!hasSep) m_folder[len] = '/';
    m_buffer = buffer;
    m_outBuffer = out;
    m_capacity = LINK_DATA_LOG_CAPACITY;
    m_outCapacity = LINK_DATA_LOG_OUT_CAPACITY;
    m_used = 0;
    m_enabled.store(1);
    return;
  }
  if (m_enabled.load() == 0) return;
  // Must come first: the save needs the folder, the log id and both buffers, which are reset
  // below.
  SaveToFile();
  m_enabled.store(0);
  memset(m_folder, 0, sizeof(m_folder));
  memset(m_filePath, 0, sizeof(m_filePath));
  free(m_buffer);
  free(m_outBuffer);
  m_buffer = nullptr;
  m_outBuffer = nullptr;
  m_capacity = 0;
  m_used = 0;
  m_outCapacity = 0;
  NewLogId();
  m_lastStamp = 0;
}

void CLinkDataLog::Flush() {
  if (m_enabled.load() == 0) return;
  CSysAutoLock lock(m_mutex);
  if (m_enabled.load() != 0) SaveToFile();
}

}  // namespace Obd2Core

void LinkDataLogEnable(int32_t on, const char* folder) { Obd2Core::CLinkDataLog::Global().Enable(on, folder); }

int32_t LinkDataLogIsEnabled() { return Obd2Core::CLinkDataLog::Global().IsEnabled(); }

void LinkDataLogFlush() { Obd2Core::CLinkDataLog::Global().Flush(); }
