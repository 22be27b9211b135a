/*
 * Passes bytes between the driver and a borrowed adapter stream, with an open flag deciding
 * whether they may flow. Open and Reopen set that flag only while the stream's link is up; once
 * Close clears it, Write and Read return 0. Construction, Open, Close and each Reopen that is let
 * through restart the clock by which Reopen judges whether it comes too soon.
 */
#include "tools/adapter_sim/CSimChunnel.h"

#include <algorithm>
#include <cstring>

#include "systemlib/system/systemapi.h"

namespace adapter_sim {

namespace {
// The Bluetooth LE transport spaces its connection attempts like this.
constexpr uint32_t kReopenSpacingMs = 5999;
}  // namespace

CSimChunnel::CSimChunnel(CSimAdapterStream* stream) : stream_(stream) { lastAttempt_ = SysGetTickCount(); }

int32_t CSimChunnel::Open() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  ++opens_;
  // The attempt is counted and timed before the link check, so a failed Open also holds off the
  // next Reopen.
  lastAttempt_ = SysGetTickCount();
  if (!stream_ || !stream_->IsLinkUp()) return -1;
  opened_ = 1;
  return 0;
}

int32_t CSimChunnel::Reopen() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  // An early call returns 10 and neither counts as an attempt nor restarts the clock: after 5999
  // ms it is still refused, after 6000 ms it goes through.
  if (SysTickDiff(SysGetTickCount(), lastAttempt_) <= kReopenSpacingMs) return 10;
  ++reopens_;
  lastAttempt_ = SysGetTickCount();
  if (!stream_ || !stream_->IsLinkUp()) {
    opened_ = 0;
    return -1;
  }
  opened_ = 1;
  return 0;
}

int32_t CSimChunnel::Close() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  ++closes_;
  opened_ = 0;
  lastAttempt_ = SysGetTickCount();
  return 0;
}

int32_t CSimChunnel::IsOpened() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return opened_;
}

int32_t CSimChunnel::IsConnected() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return opened_ && stream_ && stream_->IsLinkUp() ? 1 : 0; }

int32_t CSimChunnel::Write(const char* data, int32_t n) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  if (!opened_ || !stream_ || !data || n <= 0) return 0;
  ++writes_;
  return stream_->Write(reinterpret_cast<const uint8_t*>(data), n);
}

int32_t CSimChunnel::Read(char* buffer, int32_t n, int32_t dropNul) {
  int32_t waited = 0;
  for (;;) {
    int32_t wait = 0;
    {
      std::lock_guard<std::recursive_mutex> lock(mu_);
      if (!opened_ || !stream_ || !buffer || n <= 0) return 0;
      int32_t k = stream_->Read(reinterpret_cast<uint8_t*>(buffer), n);
      if (k > 0) {
        if (dropNul) {
          // Packs the kept bytes to the front in place: 41 00 0D becomes 41 0D and the count drops
          // from 3 to 2.
          int32_t w = 0;
          for (int32_t i = 0; i < k; ++i)
            if (buffer[i] != 0) buffer[w++] = buffer[i];
          k = w;
        }
        return k;
      }
      int32_t due = stream_->MsUntilNext();
      if (due < 0 || waited >= readWaitMs_) return 0;
      // With 150 of 200 ms waited and data due in 80, it sleeps 50, looks once more and gives up.
      // Raising 0 to 1 makes every pass use up some of the wait, so the loop ends.
      wait = std::min(std::max(due, 1), readWaitMs_ - waited);
    }
    SysSleep(static_cast<uint32_t>(wait));
    waited += wait;
  }
}

int32_t CSimChunnel::GetReqFailed() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return reqFailed_;
}

int32_t CSimChunnel::SetReqFailed(int32_t value) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  reqFailed_ = value;
  return 0;
}

int32_t CSimChunnel::IsYarxDevice() { return stream_ && std::strcmp(stream_->Name(), "YARX") == 0 ? 1 : 0; }

int32_t CSimChunnel::IsMakerDevice() {
  if (!stream_) return 0;
  const char* n = stream_->Name();
  return (std::strcmp(n, "YARX") == 0 || std::strstr(n, "9H-03") || std::strstr(n, "Q-02")) ? 1 : 0;
}

void CSimChunnel::SetReadWaitMs(int32_t ms) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  readWaitMs_ = ms;
}

int32_t CSimChunnel::WriteCount() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return writes_;
}

int32_t CSimChunnel::ReopenAttempts() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return reopens_;
}

int32_t CSimChunnel::OpenCount() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return opens_;
}

int32_t CSimChunnel::CloseCount() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return closes_;
}

}  // namespace adapter_sim
