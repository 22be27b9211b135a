// CSimChunnel.h - the driver's transport over the simulated adapter, for
// tests of everything above the command engine.
//
// Writes go to the adapter at once. A read returns what is due; when an
// answer is queued but not yet due it waits for it, at most the read wait
// (200 ms by default, like the Bluetooth LE transport), through SysSleep, so
// a test with the platform's instant-sleep clock never sleeps. When nothing
// is queued at all (a dropped answer, a lost link) a read returns 0 at once.
// Like the Bluetooth LE transport, every call holds the transport's own mutex,
// so a vehicle's worker and the thread that pauses or stops it may share it;
// a waiting read lets go of it between looks.
#pragma once

#include <cstdint>
#include <mutex>

#include "core/link/driver/IOBD2DataChunnel.h"
#include "tools/adapter_sim/CSimAdapterStream.h"

namespace adapter_sim {

class CSimChunnel : public IOBD2DataChunnel {
 public:
  // The stream is borrowed and must outlive the transport.
  explicit CSimChunnel(CSimAdapterStream* stream);
  ~CSimChunnel() override = default;

  int32_t Open() override;
  int32_t Reopen() override;
  int32_t Close() override;
  int32_t IsOpened() override;
  int32_t IsConnected() override;
  int32_t Write(const char* data, int32_t n) override;
  int32_t Read(char* buffer, int32_t n, int32_t dropNul) override;
  int32_t Reserved9() override { return 0; }
  int32_t GetReqFailed() override;
  int32_t SetReqFailed(int32_t value) override;
  int32_t IsBTOpen() override { return 1; }
  int32_t IsYarxDevice() override;
  int32_t IsMakerDevice() override;

  void SetReadWaitMs(int32_t ms);
  // Counters for assertions.
  int32_t WriteCount();
  int32_t ReopenAttempts();
  int32_t OpenCount();
  int32_t CloseCount();

 private:
  std::recursive_mutex mu_;
  CSimAdapterStream* stream_;
  int32_t opened_ = 0;
  int32_t reqFailed_ = 0;
  int32_t readWaitMs_ = 200;
  uint32_t lastAttempt_ = 0;
  int32_t writes_ = 0;
  int32_t reopens_ = 0;
  int32_t opens_ = 0;
  int32_t closes_ = 0;
};

}  // namespace adapter_sim
