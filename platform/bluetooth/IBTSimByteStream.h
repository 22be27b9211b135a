// IBTSimByteStream.h - the adapter behind a simulated peripheral, seen as a
// byte stream: what the central writes to the write characteristic goes in,
// what the adapter answers comes out and is notified to the central in
// chunks. All calls come from the central's queue thread, one at a time.
#pragma once

#include <cstdint>

class IBTSimByteStream {
 public:
  virtual ~IBTSimByteStream() = default;
  // A central connected / the link ended (the adapter may reset its state).
  virtual void OnLinkUp() {}
  virtual void OnLinkDown() {}
  // Bytes written by the central.
  virtual void Write(const uint8_t* data, int32_t n) = 0;
  // Bytes the adapter has ready to send now, at most cap; 0 when none.
  virtual int32_t Read(uint8_t* buf, int32_t cap) = 0;
  // When the next bytes will be ready, in platform ms: 0 now or not known
  // (the central then keeps asking every few ms), -1 not before the next
  // Write. A stream that fills from a thread of its own keeps the default.
  virtual int32_t MsUntilNext() { return 0; }
};
