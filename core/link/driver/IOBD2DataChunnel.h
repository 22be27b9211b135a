// IOBD2DataChunnel.h - the byte-stream transport between the adapter driver
// and the adapter. The online logic implements it over Bluetooth LE; the
// data-access manager opens, reopens and closes it; the driver only writes
// command bytes and reads answer bytes. Every implementation serialises its
// own operations.
#pragma once

#include <cstdint>

class IOBD2DataChunnel {
 public:
  virtual ~IOBD2DataChunnel() = default;

  // Finds and connects the adapter: 0 connected, -1 failure.
  virtual int32_t Open() = 0;
  // Tries to connect again: 10 when it is not yet time for a new attempt
  // (the transport spaces its attempts), 0 connected, -1 failure.
  virtual int32_t Reopen() = 0;
  // Drops the link; 0.
  virtual int32_t Close() = 0;
  // 1 from a successful Open or Reopen until Close, else 0.
  virtual int32_t IsOpened() = 0;
  // 1 while the link to the adapter is up, else 0.
  virtual int32_t IsConnected() = 0;
  // Writes the bytes in one write; returns the number written. The driver
  // treats any number other than n as a failed exchange.
  virtual int32_t Write(const char* data, int32_t n) = 0;
  // Copies the bytes received and not yet read, at most n, in arrival order,
  // and returns their number; 0 when nothing arrived within the transport's
  // own short wait. With dropNul non-zero NUL bytes are removed from the
  // copied bytes and the count is reduced by their number.
  virtual int32_t Read(char* buffer, int32_t n, int32_t dropNul) = 0;
  virtual int32_t Reserved9() = 0;
  // The data-access manager's request-failed flag lives in the transport.
  virtual int32_t GetReqFailed() = 0;
  virtual int32_t SetReqFailed(int32_t value) = 0;
  // 1 when the phone's Bluetooth is powered on.
  virtual int32_t IsBTOpen() = 0;
  // 1 when the adapter's name equals the product word "YARX" (the maker's
  // own adapter, the only one that gets the maker commands).
  virtual int32_t IsYarxDevice() = 0;
  // 1 when the adapter's name contains "9H-03" or "Q-02" or equals "YARX".
  virtual int32_t IsMakerDevice() = 0;
};
