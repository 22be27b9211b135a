/*
 * Links a pseudo-terminal to the adapter stream in a single loop. Open has to succeed before
 * Serve, which hands terminal input to the stream and then writes out whatever answers are due,
 * until the stop flag is set or polling or writing fails. Descriptors stay open after a failed
 * Open or a finished Serve; the destructor closes them.
 */
#include "tools/adapter_sim/CSimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace adapter_sim {

CSimPty::~CSimPty() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

int32_t CSimPty::Open() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) return -1;
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) return -1;
  const char* name = ptsname(master_);
  if (!name) return -1;
  path_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) return -1;
  // Raw terminal: carriage returns reach the adapter as they are and the
  // terminal does not echo by itself (the adapter's "AT E" decides).
  termios t;
  if (tcgetattr(slave_, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
  }
  // Without this a write to a full terminal would block, and Serve could not notice the stop flag.
  int fl = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, fl | O_NONBLOCK);
  return 0;
}

int32_t CSimPty::Serve(const std::atomic<int>* stop) {
  if (master_ < 0 || !stream_) return -1;
  uint8_t buf[1024];
  while (!stop->load()) {
    int32_t due = stream_->MsUntilNext();
    // The cap of 50 ms bounds how late the stop flag is seen: an answer due in 20 ms waits 20, one
    // due in 300 or none at all waits 50.
    int timeout = 50;
    if (due == 0)
      timeout = 0;
    else if (due > 0 && due < timeout)
      timeout = due;
    pollfd p{master_, POLLIN, 0};
    int r = poll(&p, 1, timeout);
    if (r < 0 && errno != EINTR) return -1;
    if (r > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(master_, buf, sizeof(buf));
      if (n > 0) stream_->Write(buf, static_cast<int32_t>(n));
    }
    for (;;) {
      int32_t k = stream_->Read(buf, sizeof(buf));
      if (k <= 0) break;
      int32_t off = 0;
      while (off < k) {
        ssize_t w = write(master_, buf + off, static_cast<size_t>(k - off));
        if (w > 0) {
          off += static_cast<int32_t>(w);
        } else if (w < 0 && errno == EAGAIN) {
          pollfd q{master_, POLLOUT, 0};
          poll(&q, 1, 50);
          if (stop->load()) return 0;
        } else if (w < 0 && errno != EINTR) {
          return -1;
        }
      }
    }
  }
  return 0;
}

}  // namespace adapter_sim
