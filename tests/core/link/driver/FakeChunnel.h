// FakeChunnel.h - a scripted in-memory transport for tests of the adapter
// driver and everything built on it.
//
// A command written to it (its text without the trailing CR) selects the
// scripted answer; the answer's chunks are then handed out by consecutive
// reads, at once. Features:
//   - echo and prompt: Answer() builds "<cmd>\r<body>\r\r>" (either part can
//     be switched off);
//   - split chunks: each chunk is handed out by its own read (a chunk larger
//     than the read's room is handed out in parts);
//   - delayed chunks: emptyBefore empty reads before the chunk;
//   - a sequence of answers for one command (each write takes the next; the
//     last one stays);
//   - short writes (SetShortWrite), unknown commands answered by a default
//     (silence unless set), an abort flag set at a given read, and a record
//     of every write and the number of reads.
// The transport never waits: run the engine with the platform's instant
// sleep (SysTestClockSetInstantSleep) so its pauses cost no time.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/link/driver/IOBD2DataChunnel.h"
#include "systemlib/system/systemapi.h"

namespace obd2test {

struct FakeChunk {
  std::string bytes;
  int32_t emptyBefore = 0;  // empty reads before this chunk is handed out
};

using FakeAnswer = std::vector<FakeChunk>;

class FakeChunnel : public IOBD2DataChunnel {
 public:
  // ---- scripting ----
  // The adapter's usual answer: echo line, body, empty line, prompt.
  static std::string Answer(const std::string& command, const std::string& body, bool echo = true,
                            bool prompt = true) {
    std::string text;
    if (echo) text += command + "\r";
    text += body;
    if (prompt) text += "\r\r>";
    return text;
  }

  // Scripts command (without CR) to be answered by body in one chunk.
  void On(const std::string& command, const std::string& body, bool echo = true, bool prompt = true) {
    OnRaw(command, {FakeChunk{Answer(command, body, echo, prompt), 0}});
  }
  // Scripts the exact chunks of an answer. Several calls for one command
  // queue answers: each write takes the next, the last one stays.
  void OnRaw(const std::string& command, const FakeAnswer& chunks) { m_script[command].push_back(chunks); }
  // Replaces every scripted answer of command.
  void Reset(const std::string& command) { m_script.erase(command); }
  // Answer of commands without a script (default: nothing at all). With
  // echo, the command itself and a CR come first, as the adapter echoes.
  void SetDefault(const FakeAnswer& chunks, bool echo = false) {
    m_default = chunks;
    m_defaultEcho = echo;
  }

  // Write reports `by` bytes fewer than given.
  void SetShortWrite(int32_t by) { m_shortWriteBy = by; }
  // Sets *flag to 1 when read number `atRead` (from 1, counted over the
  // transport's life) is made; the read itself still hands out its bytes.
  void AbortAtRead(int32_t* flag, int32_t atRead) {
    m_abortFlag = flag;
    m_abortAtRead = atRead;
  }

  // ---- what happened ----
  const std::vector<std::string>& Written() const { return m_written; }
  // Commands written, without their CR.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const std::string& w : m_written) {
      std::string c = w;
      while (!c.empty() && (c.back() == '\r' || c.back() == '\n')) c.pop_back();
      out.push_back(c);
    }
    return out;
  }
  int32_t Reads() const { return m_reads; }
  int32_t LastReadRoom() const { return m_lastRoom; }
  void ClearLog() {
    m_written.clear();
    m_reads = 0;
  }

  // ---- IOBD2DataChunnel ----
  int32_t Open() override {
    m_opened = 1;
    return 0;
  }
  int32_t Reopen() override { return 0; }
  int32_t Close() override {
    m_opened = 0;
    return 0;
  }
  int32_t IsOpened() override { return m_opened; }
  int32_t IsConnected() override { return 1; }
  int32_t Write(const char* data, int32_t n) override {
    std::string text(data, data + n);
    m_written.push_back(text);
    std::string command = text;
    while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) command.pop_back();
    auto it = m_script.find(command);
    const FakeAnswer* answer = &m_default;
    if (it != m_script.end() && !it->second.empty()) {
      answer = &it->second.front();
      if (it->second.size() > 1) {
        m_pending.assign(answer->begin(), answer->end());
        it->second.pop_front();
        answer = nullptr;
      }
    }
    if (answer != nullptr) m_pending.assign(answer->begin(), answer->end());
    if (answer == &m_default && m_defaultEcho) m_pending.push_front(FakeChunk{command + "\r", 0});
    return n - m_shortWriteBy;
  }
  int32_t Read(char* buffer, int32_t n, int32_t dropNul) override {
    ++m_reads;
    m_lastRoom = n;
    if (m_abortFlag != nullptr && m_reads == m_abortAtRead) *m_abortFlag = 1;
    if (m_pending.empty() || n <= 0) return 0;
    FakeChunk& chunk = m_pending.front();
    if (chunk.emptyBefore > 0) {
      --chunk.emptyBefore;
      return 0;
    }
    int32_t take = static_cast<int32_t>(chunk.bytes.size());
    if (take > n) take = n;
    int32_t out = 0;
    for (int32_t i = 0; i < take; ++i) {
      if (dropNul != 0 && chunk.bytes[i] == '\0') continue;
      buffer[out++] = chunk.bytes[i];
    }
    chunk.bytes.erase(0, take);
    if (chunk.bytes.empty()) m_pending.pop_front();
    return out;
  }
  int32_t Reserved9() override { return 0; }
  int32_t GetReqFailed() override { return m_reqFailed; }
  int32_t SetReqFailed(int32_t value) override {
    m_reqFailed = value;
    return 0;
  }
  int32_t IsBTOpen() override { return 1; }
  int32_t IsYarxDevice() override { return m_yarx; }
  int32_t IsMakerDevice() override { return m_yarx; }
  void SetYarx(int32_t yarx) { m_yarx = yarx; }

 private:
  std::map<std::string, std::deque<FakeAnswer>> m_script;
  FakeAnswer m_default;
  bool m_defaultEcho = false;
  std::deque<FakeChunk> m_pending;
  std::vector<std::string> m_written;
  int32_t m_shortWriteBy = 0;
  int32_t* m_abortFlag = nullptr;
  int32_t m_abortAtRead = -1;
  int32_t m_reads = 0;
  int32_t m_lastRoom = 0;
  int32_t m_opened = 0;
  int32_t m_reqFailed = 0;
  int32_t m_yarx = 1;
};

// Installs the platform's test clock with instant sleeps for its lifetime, so
// the engine's pauses cost no time and can be measured on the fake tick.
class FakeClockScope {
 public:
  static constexpr uint32_t kStartTick = 1000;
  FakeClockScope() {
    SysTestClockInstall(kStartTick, 1700000000);
    SysTestClockSetInstantSleep(1);
  }
  ~FakeClockScope() {
    SysTestClockSetInstantSleep(0);
    SysTestClockRemove();
  }
  FakeClockScope(const FakeClockScope&) = delete;
  FakeClockScope& operator=(const FakeClockScope&) = delete;
  // Milliseconds the fake clock advanced since the last Mark (or creation).
  uint32_t Elapsed() const { return SysTickDiff(SysGetTickCount(), m_mark); }
  void Mark() { m_mark = SysGetTickCount(); }

 private:
  uint32_t m_mark = kStartTick;
};

}  // namespace obd2test
