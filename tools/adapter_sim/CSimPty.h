// CSimPty.h - the simulated adapter on a pseudo-terminal, so that an
// ordinary serial OBD client (or a person with a terminal program) can talk
// to it as to an adapter on a serial port.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "tools/adapter_sim/CSimAdapterStream.h"

namespace adapter_sim {

class CSimPty {
 public:
  explicit CSimPty(CSimAdapterStream* stream) : stream_(stream) {}
  ~CSimPty();
  CSimPty(const CSimPty&) = delete;
  CSimPty& operator=(const CSimPty&) = delete;

  // Creates the pseudo-terminal (raw mode, no echo of its own); 0 or -1.
  int32_t Open();
  // The path of the terminal side a client opens, e.g. "/dev/pts/3".
  const std::string& Path() const { return path_; }
  // Serves until *stop becomes non-zero; 0, or -1 on an I/O failure.
  int32_t Serve(const std::atomic<int>* stop);

 private:
  CSimAdapterStream* stream_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal stays usable between clients
  std::string path_;
};

}  // namespace adapter_sim
