/*
 * Puts one recursive lock and the platform tick in front of the adapter engine, which keeps no
 * clock of its own. Reading calls drain the engine's queue directly, while Poll pushes the same
 * queue to a listener, so a chunk goes to whichever asks first.
 */
#include "tools/adapter_sim/CSimAdapterStream.h"

#include <cstring>
#include <vector>

#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimRandom.h"

namespace adapter_sim {

CSimAdapterStream::CSimAdapterStream(const tagSimSettings_t& settings)
    : adapter_(settings, SysGetTickCount()), seed_(settings.seed) {
  // Copied once here, so Name can return the pointer without the lock; the settings' name field
  // must hold at least 32 bytes.
  std::memcpy(name_, adapter_.Settings().name, sizeof(name_));
}

int32_t CSimAdapterStream::Write(const uint8_t* data, int32_t n) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  return adapter_.Write(data, n, SysGetTickCount());
}

int32_t CSimAdapterStream::Read(uint8_t* buf, int32_t n) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (!buf || n <= 0) return 0;
  return adapter_.Read(buf, n, SysGetTickCount());
}

int32_t CSimAdapterStream::Pull(uint8_t* buf, int32_t n) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (!buf || n <= 0) return 0;
  return adapter_.ReadChunk(buf, n, SysGetTickCount());
}

int32_t CSimAdapterStream::MsUntilNext() {
  std::lock_guard<std::recursive_mutex> g(mu_);
  return adapter_.MsUntilNext(SysGetTickCount());
}

void CSimAdapterStream::SetListener(SimStreamListener fn, void* ctx) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  listener_ = fn;
  listenerCtx_ = ctx;
}

int32_t CSimAdapterStream::Poll() {
  int32_t total = 0;
  for (;;) {
    uint8_t buf[512];
    int32_t k;
    SimStreamListener fn;
    void* ctx;
    {
      std::lock_guard<std::recursive_mutex> g(mu_);
      fn = listener_;
      ctx = listenerCtx_;
      // Without a listener nothing is taken from the queue, so the bytes stay there for Read or
      // Pull.
      if (!fn) return total;
      k = adapter_.ReadChunk(buf, sizeof(buf), SysGetTickCount());
    }
    if (k <= 0) return total;
    // Called with the lock released; ctx must stay valid until a running Poll has returned, even
    // after SetListener replaced it.
    fn(ctx, buf, k);
    total += k;
  }
}

int32_t CSimAdapterStream::IsLinkUp() {
  std::lock_guard<std::recursive_mutex> g(mu_);
  return adapter_.IsLinkUp();
}

void CSimAdapterStream::SetLinkUp(int32_t up) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  adapter_.SetLinkUp(up);
}

void CSimAdapterStream::InjectFault(int32_t kind, int32_t count) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  adapter_.InjectFault(kind, count);
}

void CSimAdapterStream::SetEomNotifications(int32_t on) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  adapter_.SetEomChunks(on);
}

void CSimAdapterStream::SystemId(uint8_t out[8]) const {
  // Depends on the seed alone, so it needs no lock; the highest byte of the mixed value comes
  // first.
  uint64_t v = CSimRandom::Mix(0x5A5A0000ull ^ seed_);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

}  // namespace adapter_sim
