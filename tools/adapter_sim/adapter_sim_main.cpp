// adapter-sim: the simulated adapter and car on a pseudo-terminal.
//
//   adapter-sim --pty [--seed N] [--protocol can|legacy|1-9] [--name NAME]
//               [--latency MS] [--search-delay MS] [--textbook]
//
// Prints the pseudo-terminal's path as its first line and serves until
// SIGTERM (or SIGINT).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimPty.h"

namespace {

// Lock-free, so the signal handler may set it.
std::atomic<int> g_stop{0};
// A signal handler may touch an atomic only if it is lock-free, so the build stops on a platform
// where it is not.
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int) { g_stop.store(1); }

int Usage() {
  std::fprintf(stderr,
               "usage: adapter-sim --pty [--seed N] [--protocol can|legacy|1-9] [--name NAME]\n"
               "                   [--latency MS] [--search-delay MS] [--textbook]\n");
  return 2;
}

// Writes out only on success, so a default survives a bad text. "12x" fails because end stops at
// the x, and an empty text fails on its first character.
bool ParseInt(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace adapter_sim;
  tagSimSettings_t s;
  bool textbook = false, pty = false;
  long seed = 1, latency = 0, searchDelay = 0, protocol = SIM_PROTO_CAN_11_500;
  const char* name = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Moves i onto the option's value so that the loop does not read it as an option; null when
    // the option came last.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (!std::strcmp(a, "--pty")) {
      pty = true;
    } else if (!std::strcmp(a, "--textbook")) {
      textbook = true;
    } else if (!std::strcmp(a, "--seed")) {
      const char* v = next();
      if (!v || !ParseInt(v, 0, 0xFFFFFFFFL, &seed)) return Usage();
    } else if (!std::strcmp(a, "--latency")) {
      const char* v = next();
      if (!v || !ParseInt(v, 0, 60000, &latency)) return Usage();
    } else if (!std::strcmp(a, "--search-delay")) {
      const char* v = next();
      if (!v || !ParseInt(v, 0, 60000, &searchDelay)) return Usage();
    } else if (!std::strcmp(a, "--protocol")) {
      const char* v = next();
      if (!v) return Usage();
      if (!std::strcmp(v, "can"))
        protocol = SIM_PROTO_CAN_11_500;
      else if (!std::strcmp(v, "legacy"))
        protocol = SIM_PROTO_ISO9141;
      else if (!ParseInt(v, 1, 9, &protocol))
        return Usage();
    } else if (!std::strcmp(a, "--name")) {
      name = next();
      // The name must leave room for the final zero: at most 31 bytes in the 32-byte field.
      if (!name || std::strlen(name) >= sizeof(s.name)) return Usage();
    } else {
      return Usage();
    }
  }
  if (!pty) return Usage();
  // A preset overwrites the whole record, so it comes before the single fields; this also makes
  // the place of --textbook on the command line irrelevant.
  if (textbook)
    SimSettingsTextbook(&s);
  else
    SimSettingsDefault(&s);
  s.seed = static_cast<uint32_t>(seed);
  s.protocol = static_cast<int32_t>(protocol);
  s.latencyMs = static_cast<int32_t>(latency);
  s.searchDelayMs = static_cast<int32_t>(searchDelay);
  if (name) std::snprintf(s.name, sizeof(s.name), "%s", name);

  CSimAdapterStream stream(s);
  CSimPty port(&stream);
  if (port.Open() != 0) {
    std::fprintf(stderr, "adapter-sim: cannot create a pseudo-terminal\n");
    return 1;
  }
  // Set before the path is printed, so a parent that has read the path can send SIGTERM and reach
  // the handler.
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  // A write to a closed pipe then fails with an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::printf("%s\n", port.Path().c_str());
  // Stdout to a pipe is block-buffered: without the flush a reader would wait for the path while
  // Serve runs.
  std::fflush(stdout);
  return port.Serve(&g_stop) == 0 ? 0 : 1;
}
