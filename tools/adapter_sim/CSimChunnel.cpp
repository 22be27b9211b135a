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
  lastAttempt_ = SysGetTickCount();
  if (!stream_ || !stream_->IsLinkUp()) return -1;
  opened_ = 1;
  return 0;
}

int32_t CSimChunnel::Reopen() {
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
  opened_ = 0;
  lastAttempt_ = SysGetTickCount();
  return 0;
}

int32_t CSimChunnel::IsOpened() { return opened_; }

int32_t CSimChunnel::IsConnected() { return opened_ && stream_ && stream_->IsLinkUp() ? 1 : 0; }

int32_t CSimChunnel::Write(const char* data, int32_t n) {
  if (!opened_ || !stream_ || !data || n <= 0) return 0;
  ++writes_;
  return stream_->Write(reinterpret_cast<const uint8_t*>(data), n);
}

int32_t CSimChunnel::Read(char* buffer, int32_t n, int32_t dropNul) {
  if (!opened_ || !stream_ || !buffer || n <= 0) return 0;
  int32_t waited = 0;
  for (;;) {
    int32_t k = stream_->Read(reinterpret_cast<uint8_t*>(buffer), n);
    if (k > 0) {
      if (dropNul) {
        int32_t w = 0;
        for (int32_t i = 0; i < k; ++i)
          if (buffer[i] != 0) buffer[w++] = buffer[i];
        k = w;
      }
      return k;
    }
    int32_t due = stream_->MsUntilNext();
    if (due < 0 || waited >= readWaitMs_) return 0;
    int32_t slice = std::min(std::max(due, 1), readWaitMs_ - waited);
    SysSleep(static_cast<uint32_t>(slice));
    waited += slice;
  }
}

int32_t CSimChunnel::GetReqFailed() { return reqFailed_; }

int32_t CSimChunnel::SetReqFailed(int32_t value) {
  reqFailed_ = value;
  return 0;
}

int32_t CSimChunnel::IsYarxDevice() { return stream_ && std::strcmp(stream_->Name(), "YARX") == 0 ? 1 : 0; }

int32_t CSimChunnel::IsMakerDevice() {
  if (!stream_) return 0;
  const char* n = stream_->Name();
  return (std::strcmp(n, "YARX") == 0 || std::strstr(n, "9H-03") || std::strstr(n, "Q-02")) ? 1 : 0;
}

}  // namespace adapter_sim
