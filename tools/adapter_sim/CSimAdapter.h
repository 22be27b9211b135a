// CSimAdapter.h - the simulated adapter's text-protocol engine.
//
// Bytes in, bytes out, on a clock that the caller passes in (platform ticks
// in milliseconds; differences are taken unsigned, so the tick may wrap).
// The engine speaks the ELM327 command language as a typical adapter does:
// echo, line feeds, headers and spaces as set by "AT E/L/H/S", the '>'
// prompt, "SEARCHING..." on the first request of an automatic search, "NO
// DATA", "?", "UNABLE TO CONNECT", the CAN and legacy answer layouts with
// multi-frame answers, and, for the maker's family, the "ATX" commands with
// the recorded tour files. Answers are queued as chunks that become due after
// the configured latency; Read hands out what is due by the given time.
//
// Not thread-safe: CSimAdapterStream wraps it with a lock and the platform
// clock for the attachments.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tools/adapter_sim/CSimCar.h"
#include "tools/adapter_sim/CSimDeviceFiles.h"
#include "tools/adapter_sim/CSimRandom.h"
#include "tools/adapter_sim/SimSettings.h"

namespace adapter_sim {

class CSimAdapter {
 public:
  CSimAdapter(const tagSimSettings_t& settings, uint32_t nowTick);

  // Host to adapter: returns n, or 0 while the link is down (nothing taken).
  int32_t Write(const uint8_t* data, int32_t n, uint32_t nowTick);
  // Adapter to host: the bytes due by nowTick, at most n. A read never
  // continues past a chunk that is marked to arrive on its own (the second
  // part of a split answer, a download's stream behind its echo).
  int32_t Read(uint8_t* buf, int32_t n, uint32_t nowTick);
  // Like Read, but at most one chunk (a notification of the BLE peripheral).
  int32_t ReadChunk(uint8_t* buf, int32_t n, uint32_t nowTick);
  // -1 when nothing is queued, 0 when something is due, else ms until it is.
  int32_t MsUntilNext(uint32_t nowTick);
  int32_t QueuedBytes() const;
  // Moves the car (and the adapter's own recorder) to the given time.
  void Advance(uint32_t nowTick);

  // Faults and the link.
  void InjectFault(int32_t kind, int32_t count);
  int32_t IsLinkUp() const { return linkUp_; }
  void SetLinkUp(int32_t up);
  // After each answer an extra chunk with the text "EOM" (some adapters
  // notify it; the BLE receive path drops it).
  void SetEomChunks(int32_t on) { eom_ = on; }

  CSimCar& Car() { return car_; }
  CSimDeviceFiles& Files() { return files_; }
  const tagSimSettings_t& Settings() const { return set_; }
  // Which ECU's answer comes first from now on (the settings' secondEcuFirst).
  void SetSecondEcuFirst(int32_t on) { set_.secondEcuFirst = on != 0 ? 1 : 0; }
  // A service-01 PID the car lists but never answers from now on (NO DATA
  // when asked for it alone); 0 answers every listed PID again.
  void SetUnansweredPid(int32_t pid) { set_.unansweredPid = (pid > 0 && pid <= 0xFF) ? pid : 0; }
  // A service (01-0A) the car answers NO DATA to, every request of it, from
  // now on, as a car without on-board tests does to 0600; 0 answers it again.
  void SetUnansweredService(int32_t service) { unansweredService_ = (service > 0 && service <= 0x0A) ? service : 0; }
  // The adapter's clock in seconds ("ATX01" sets it).
  uint32_t Clock() const;
  // Records a whole tour of the given length for a vehicle, ended some time
  // before the adapter's current clock; returns its file name.
  std::string AddRecordedTour(const std::string& vehicleId, int32_t durationSec);
  // The command lines received, in order (for assertions).
  const std::vector<std::string>& Commands() const { return commands_; }
  // Milliseconds since the adapter was made.
  uint64_t ElapsedMs() const { return elapsed_; }
  int32_t IsMakerAdapter() const;
  int32_t IsCan() const;
  // Current adapter state (for assertions).
  int32_t Echo() const { return echo_; }
  int32_t Linefeeds() const { return lf_; }
  int32_t Headers() const { return headers_; }
  int32_t Spaces() const { return spaces_; }
  int32_t ProtocolFound() const { return found_; }

 private:
  struct Chunk {
    std::vector<uint8_t> bytes;
    uint64_t due;
    int32_t alone;  // must not be merged with the bytes before it
  };
  struct Msg {
    int32_t ecu;
    std::vector<uint8_t> bytes;
  };

  void Tick(uint32_t nowTick);
  void ResetState();
  void OnLine(const std::string& raw);
  void Queue(const std::string& s, uint64_t due, int32_t alone = 0);
  void QueueBytes(const std::vector<uint8_t>& b, uint64_t due, int32_t alone);
  std::string Eol() const;
  std::string Line(const std::string& s) const { return s + Eol(); }
  std::string Prompt() const;
  uint64_t AnswerTime();
  int32_t TakeFault();
  void Answer(const std::string& echo, const std::string& body, int32_t faultable = 1);
  void AnswerText(const std::string& echo, const std::string& text);
  void DoAt(const std::string& raw, const std::string& cmd, const std::string& echo);
  void DoMaker(const std::string& raw, const std::string& echo);
  void DoObd(const std::string& cmd, const std::string& echo);
  std::vector<Msg> Service(const std::vector<uint8_t>& req);
  std::string FormatMessages(const std::vector<Msg>& msgs) const;
  std::string FormatOne(const Msg& m) const;
  std::string Hex(const uint8_t* b, size_t n) const;
  std::string HeaderText(int32_t ecu, size_t dataLen) const;
  std::string ProtocolName(int32_t p) const;
  void StartTransfer(const std::string& echo, const std::vector<uint8_t>& stream);
  void SendNextBlock(uint64_t due);

  tagSimSettings_t set_;
  CSimRandom rng_;
  CSimCar car_;
  CSimDeviceFiles files_;
  uint32_t lastTick_;
  uint64_t elapsed_ = 0;
  uint64_t recordedTo_ = 0;  // car time (ms) up to which the recorder has sampled
  std::deque<Chunk> out_;
  int32_t queued_ = 0;  // upper bound of the queued bytes, recounted when large
  uint64_t busyUntil_ = 0;
  std::string line_;
  std::string lastObd_;
  std::vector<std::string> commands_;
  std::vector<int32_t> forced_;  // queued fault kinds
  int32_t linkUp_ = 1;
  int32_t eom_ = 0;
  int32_t unansweredService_ = 0;

  // ELM state.
  int32_t echo_ = 1, lf_ = 0, headers_ = 0, spaces_ = 1, responses_ = 1;
  int32_t autoProto_ = 1;      // protocol search by the adapter
  int32_t wantedProto_ = 0;    // protocol set by hand (0: automatic)
  int32_t found_ = 0;          // the car's protocol has been found

  // Maker adapter state.
  uint32_t clockBase_ = 0;
  uint64_t clockSetAt_ = 0;
  int32_t blockSize_ = 256;
  int32_t xfer_ = 0;  // 0 none, 1 waiting for "OK", 2 done (a late "OK" is swallowed)
  std::vector<uint8_t> xferRest_;
  std::string xferTail_;
};

}  // namespace adapter_sim
