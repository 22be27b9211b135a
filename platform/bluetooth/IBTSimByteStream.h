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
};
