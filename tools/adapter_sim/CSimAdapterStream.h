// CSimAdapterStream.h - the simulated adapter as a byte stream on the
// platform clock: what a Bluetooth LE peripheral, a serial port or an
// in-process transport puts in front of it.
//
// Thread-safe (one lock per stream). Time is the platform tick
// (SysGetTickCount), so a test that installs the test clock controls
// latency, the car's drive and the adapter's recordings.
#pragma once

#include <cstdint>
#include <mutex>

#include "tools/adapter_sim/CSimAdapter.h"
#include "tools/adapter_sim/SimSettings.h"

namespace adapter_sim {

typedef void (*SimStreamListener)(void* ctx, const uint8_t* data, int32_t n);

class CSimAdapterStream {
 public:
  explicit CSimAdapterStream(const tagSimSettings_t& settings);

  // Bytes to the adapter: n, or 0 while the link is lost.
  int32_t Write(const uint8_t* data, int32_t n);
  // The bytes due now, at most n (a serial read).
  int32_t Read(uint8_t* buf, int32_t n);
  // One notification-sized chunk due now (at most the settings' chunkSize
  // and n), 0 when nothing is due. A chunk never holds two answers.
  int32_t Pull(uint8_t* buf, int32_t n);
  // -1 nothing queued, 0 due now, else ms until the next chunk is due.
  int32_t MsUntilNext();
  // Push delivery: Poll hands every due chunk to the listener (outside the
  // stream's lock). No thread of the simulator calls it by itself.
  void SetListener(SimStreamListener fn, void* ctx);
  int32_t Poll();

  int32_t IsLinkUp();
  void SetLinkUp(int32_t up);
  void InjectFault(int32_t kind, int32_t count);
  void SetEomNotifications(int32_t on);

  // The adapter's advertised name and its system id (the value of the
  // device-information characteristic; the first six bytes are the address).
  const char* Name() const { return name_; }
  void SystemId(uint8_t out[8]) const;

  // Direct access for set-up and assertions; take Lock() around use when
  // other threads use the stream.
  CSimAdapter& Adapter() { return adapter_; }
  CSimCar& Car() { return adapter_.Car(); }
  std::recursive_mutex& Lock() { return mu_; }

 private:
  std::recursive_mutex mu_;
  CSimAdapter adapter_;
  char name_[32];
  uint32_t seed_;
  SimStreamListener listener_ = nullptr;
  void* listenerCtx_ = nullptr;
};

}  // namespace adapter_sim
