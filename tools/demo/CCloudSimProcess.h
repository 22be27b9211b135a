// CCloudSimProcess.h - the simulated cloud service as the run's own child
// process: the cloud-sim program next to this one, on 127.0.0.1, serving
// until its standard input ends (which the run closes at its stop, and the
// system closes should the run die), with a long idle stop behind that.
#pragma once

#include <sys/types.h>

#include <string>

class CCloudSimProcess {
 public:
  CCloudSimProcess() = default;
  ~CCloudSimProcess();
  CCloudSimProcess(const CCloudSimProcess&) = delete;
  CCloudSimProcess& operator=(const CCloudSimProcess&) = delete;

  // Starts `program` and waits (at most 20 s) for the base address it
  // prints; false with a reason in error().
  bool Start(const std::string& program);
  const std::string& BaseURL() const { return m_url; }
  const std::string& error() const { return m_error; }
  // Closes its input and waits at most timeoutMs for it to end by itself;
  // true when it did (else it is killed and false comes back).
  bool Stop(int timeoutMs);
  bool Running() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
  int m_in = -1;   // our end of its standard input
  int m_out = -1;  // our end of its standard output
  std::string m_url;
  std::string m_error;
};
