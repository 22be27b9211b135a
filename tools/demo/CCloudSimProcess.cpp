/*
 * Runs a program as a child with one pipe into its standard input and one from its standard
 * output. Start spawns it and takes the address from the first line it prints. Stop closes the
 * input pipe as the request to end, polls for the exit and kills the child when time runs out. A
 * positive m_pid marks a child still to be waited for; once that is done it is -1, and a further
 * Stop returns true at once.
 */
#include "tools/demo/CCloudSimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kListening = "cloud-sim listening on ";

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

CCloudSimProcess::~CCloudSimProcess() {
  if (m_pid > 0) Stop(5000);
  CloseFd(m_in);
  CloseFd(m_out);
}

bool CCloudSimProcess::Start(const std::string& program) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Close-on-exec keeps our pipe ends out of the child; holding the write end of its own input, it
  // would never see that input end. The dup2 copies at 0 and 1 stay open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    m_error = "no pipes";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> args = {program, "--port", "0", "--idle-stop-ms", "600000", "--until-stdin-closes"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // With our copy of the write end closed, read returns 0 once the child is gone.
  close(out[1]);
  m_in = in[1];
  m_out = out[0];
  if (spawned != 0) {
    m_pid = -1;
    m_error = "cannot start " + program;
    return false;
  }
  // Its first line names the address; anything else is a failure to listen.
  std::string line;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
    pollfd p{m_out, POLLIN, 0};
    // Waiting in 200 ms slices lets the loop check the 20 s limit even when nothing is printed.
    if (poll(&p, 1, 200) <= 0) continue;
    char c[256];
    const ssize_t n = read(m_out, c, sizeof(c));
    if (n <= 0) break;
    line.append(c, static_cast<size_t>(n));
  }
  const size_t at = line.find(kListening);
  const size_t end = line.find('\n');
  if (at != 0 || end == std::string::npos) {
    m_error = "cloud-sim did not listen: " + line.substr(0, line.find('\n'));
    Stop(2000);
    return false;
  }
  m_url = line.substr(std::char_traits<char>::length(kListening), end - std::char_traits<char>::length(kListening));
  return true;
}

bool CCloudSimProcess::Stop(int timeoutMs) {
  CloseFd(m_in);
  if (m_pid <= 0) return true;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    // 0 means still running. An exit with any code counts as true, an end by signal as false.
    if (done != 0) {
      m_pid = -1;
      CloseFd(m_out);
      return done > 0 && WIFEXITED(status);
    }
    if (std::chrono::steady_clock::now() >= limit) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(m_pid, SIGKILL);
  waitpid(m_pid, &status, 0);
  m_pid = -1;
  CloseFd(m_out);
  return false;
}
