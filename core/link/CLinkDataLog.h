// CLinkDataLog.h - the link data log: every byte that passes over the
// Bluetooth LE link, both directions interleaved as they happen, collected
// in a 256 KB buffer and saved as raw LZO1X-1 files "<folder><log id>_<time>.txt"
// (no header). One global object; off until the online logic switches it on.
#pragma once

#include <atomic>
#include <cstdint>

#include "systemlib/system/systemapi.h"

// Switches the log off (on = 0; folder ignored) or on in folder (on != 0);
// on with a null folder does nothing.
void LinkDataLogEnable(int32_t on, const char* folder);
int32_t LinkDataLogIsEnabled();  // 1 while on
void LinkDataLogFlush();         // saves the buffered bytes now (when on)

namespace Obd2Core {

constexpr int32_t LINK_DATA_LOG_CAPACITY = 262144;
constexpr int32_t LINK_DATA_LOG_OUT_CAPACITY =
    LINK_DATA_LOG_CAPACITY + LINK_DATA_LOG_CAPACITY / 16 + 67;  // LZO1X-1 worst case
static_assert(LINK_DATA_LOG_OUT_CAPACITY == 278595, "worst-case LZO output of a full buffer");

class CLinkDataLog {
 public:
  CLinkDataLog();
  ~CLinkDataLog();
  CLinkDataLog(const CLinkDataLog&) = delete;
  CLinkDataLog& operator=(const CLinkDataLog&) = delete;

  // The process-wide log.
  static CLinkDataLog& Global();

  // Appends bytes while on. A piece larger than the buffer is stored in
  // buffer-sized slices, one file each.
  void AddData(const void* data, int32_t length);
  // See LinkDataLogEnable. A folder that is empty or too long for the
  // 512-byte path (with its separator) leaves the log off.
  void Enable(int32_t on, const char* folder);
  int32_t IsEnabled() const { return m_enabled.load(); }
  void Flush();
  // The current log id (32 upper-case hex digits).
  void GetLogId(char out[34]);

 private:
  void SaveToFile();  // with the mutex held
  void NewLogId();

  char m_folder[512];
  char m_filePath[512];
  std::atomic<int32_t> m_enabled{0};
  sysHandle m_mutex;
  char m_logId[34];
  uint8_t* m_buffer = nullptr;
  int32_t m_capacity = 0;
  int32_t m_used = 0;
  uint8_t* m_outBuffer = nullptr;
  int32_t m_outCapacity = 0;
  int64_t m_lastStamp = 0;  // time number of the last file under this log id
};

}  // namespace Obd2Core
