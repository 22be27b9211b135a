// The attachments of the simulated adapter: the byte stream for the
// Bluetooth LE stand-in and the pseudo-terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimPty.h"

using namespace adapter_sim;

namespace {

// Drives the simulated adapter's stream under a clock moved by hand, then the pseudo-terminal
// under a real server thread. In the stream tests, commands go in through Write, and due answers
// come out by Pull into a buffer or by Poll to a listener. The fixture installs the test clock
// before each stream test and removes it after, so latency passes only when a test advances it.
// The pseudo-terminal test does without that fixture and waits on the descriptor instead.
class SimStream : public ::testing::Test {
 protected:
  void SetUp() override { SysTestClockInstall(100, 1700000000); }
  void TearDown() override { SysTestClockRemove(); }
  // Static because the listener is a plain function with a context pointer; ctx must be the vector
  // of strings. Each call adds one entry, so chunk borders stay visible to the tests.
  static void Collect(void* ctx, const uint8_t* d, int32_t n) {
    static_cast<std::vector<std::string>*>(ctx)->emplace_back(reinterpret_cast<const char*>(d), static_cast<size_t>(n));
  }
};

void Send(CSimAdapterStream& s, const char* text) {
  s.Write(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}

}  // namespace

TEST_F(SimStream, NotificationsAreChunkedAndNeverMixAnswers) {
  tagSimSettings_t st;
  SimSettingsTextbook(&st);
  st.chunkSize = 20;
  st.latencyMs = 30;
  CSimAdapterStream s(st);
  Send(s, "0902\r");
  // Sent while the first answer is still pending: its echo must wait behind that answer, which is
  // why the first Pull yields only 5 bytes.
  Send(s, "010D\r");
  uint8_t buf[64];
  // Only the echo is due before the latency.
  EXPECT_EQ(s.Pull(buf, sizeof(buf)), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "0902\r");
  EXPECT_EQ(s.Pull(buf, sizeof(buf)), 0);
  EXPECT_EQ(s.MsUntilNext(), 30);
  SysTestClockAdvance(30);
  std::vector<std::string> parts;
  s.SetListener(&SimStream::Collect, &parts);
  s.Poll();
  std::string all;
  for (const std::string& p : parts) {
    EXPECT_LE(p.size(), 20u);
    all += p;
  }
  // The first answer ends exactly at a chunk boundary.
  size_t end1 = 0, acc = 0;
  // acc counts the bytes so far, and end1 becomes the offset just past the first chunk that ends
  // in the prompt '>'.
  for (const std::string& p : parts) {
    acc += p.size();
    if (p.back() == '>') {
      end1 = acc;
      break;
    }
  }
  EXPECT_EQ(all.substr(0, end1).find("010D"), std::string::npos);
  EXPECT_EQ(all.rfind("0902\r", 0), std::string::npos);  // the echo was pulled before
  SysTestClockAdvance(100);
  s.Poll();
  std::string rest;
  // parts still holds the chunks of the first Poll, as the listener only appends, so rest is
  // everything delivered since it was set.
  for (const std::string& p : parts) rest += p;
  EXPECT_NE(rest.find("010D\r41 0D"), std::string::npos);
  // -1 means that nothing is queued any more.
  EXPECT_EQ(s.MsUntilNext(), -1);
}

TEST_F(SimStream, EomLinkLossAndIdentity) {
  tagSimSettings_t st;
  SimSettingsTextbook(&st);
  CSimAdapterStream s(st);
  s.SetEomNotifications(1);
  Send(s, "ATE0\r");
  std::vector<std::string> parts;
  s.SetListener(&SimStream::Collect, &parts);
  s.Poll();
  ASSERT_FALSE(parts.empty());
  // The end marker arrives as a notification of its own, after the answer's bytes.
  EXPECT_EQ(parts.back(), "EOM");
  s.SetLinkUp(0);
  // With the link down Write takes 0 bytes; once it is up again the same command is taken whole,
  // all 5.
  EXPECT_EQ(s.Write(reinterpret_cast<const uint8_t*>("0100\r"), 5), 0);
  EXPECT_EQ(s.IsLinkUp(), 0);
  s.SetLinkUp(1);
  EXPECT_EQ(s.Write(reinterpret_cast<const uint8_t*>("0100\r"), 5), 5);
  EXPECT_STREQ(s.Name(), "YARX");
  uint8_t a[8], b[8];
  s.SystemId(a);
  CSimAdapterStream s2(st);
  s2.SystemId(b);
  EXPECT_EQ(std::memcmp(a, b, 8), 0);  // the same seed, the same address
}

// The pseudo-terminal, as a serial client uses it. Waiting here is waiting
// for the server thread's bytes (bounded by poll), not for time to pass.
TEST(SimPty, ServesASerialClient) {
  tagSimSettings_t st;
  SimSettingsDefault(&st);
  CSimAdapterStream stream(st);
  CSimPty pty(&stream);
  ASSERT_EQ(pty.Open(), 0);
  ASSERT_EQ(pty.Path().rfind("/dev/", 0), 0u);
  std::atomic<int> stop{0};
  // Serve runs until stop is set. It uses pty, stream and stop by reference, so the thread must be
  // joined before they go out of scope.
  std::thread server([&]() { pty.Serve(&stop); });
  int fd = open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  auto session = [&](const char* cmd) {
    std::string c = std::string(cmd) + "\r";
    EXPECT_EQ(write(fd, c.data(), c.size()), static_cast<ssize_t>(c.size()));
    std::string got;
    // An answer may arrive in several reads, so reading goes on until the last byte is the prompt.
    // A timeout of 5 seconds or a failed read returns what came so far, and the comparison then
    // fails instead of hanging.
    while (got.empty() || got.back() != '>') {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      char buf[256];
      ssize_t n = read(fd, buf, sizeof(buf));
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  };
  EXPECT_EQ(session("ATZ"), "ATZ\r\n\r\nELM327 v1.5\r\n\r\n>");
  // ATE0 is itself still echoed; the next command is not, so its answer starts directly with
  // SEARCHING.
  EXPECT_EQ(session("ATE0"), "ATE0\r\nOK\r\n\r\n>");
  std::string a = session("010C");
  EXPECT_EQ(a.rfind("SEARCHING...\r\n41 0C ", 0), 0u) << a;
  close(fd);
  stop.store(1);
  server.join();
}
