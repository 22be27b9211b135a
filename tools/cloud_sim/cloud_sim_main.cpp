// cloud-sim: the simulated cloud service on 127.0.0.1 for runs of the app.
//   cloud-sim [--port N] [--https FOLDER] [--idle-stop-ms N] [--until-stdin-closes]
// With --https it makes a test authority and server certificate in FOLDER
// and prints the authority's file for the client's CA-file setting. It stops
// after the idle time; with --until-stdin-closes also as soon as its standard
// input ends, so that a program that started it never leaves it behind, not
// even when that program dies.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimCert.h"
#include "tools/cloud_sim/CloudSimResources.h"

int main(int argc, char** argv) {
  CCloudSimOptions options;
  options.idleStopMs = 10 * 60 * 1000;
  std::string httpsFolder;
  bool untilStdinCloses = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      options.port = static_cast<uint16_t>(atoi(argv[++i]));
    } else if (arg == "--https" && i + 1 < argc) {
      httpsFolder = argv[++i];
    } else if (arg == "--idle-stop-ms" && i + 1 < argc) {
      options.idleStopMs = static_cast<uint32_t>(strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--until-stdin-closes") {
      untilStdinCloses = true;
    } else {
      fprintf(stderr, "usage: cloud-sim [--port N] [--https FOLDER] [--idle-stop-ms N] [--until-stdin-closes]\n");
      return 2;
    }
  }
  if (!httpsFolder.empty()) {
    CCloudSimCertFiles files;
    if (!CCloudSimCert::MakeTestCertificates(httpsFolder, "cloud-sim-", {"127.0.0.1", "localhost"}, &files)) {
      fprintf(stderr, "cloud-sim: cannot write test certificates into %s\n", httpsFolder.c_str());
      return 1;
    }
    options.https = true;
    options.certFile = files.certFile;
    options.keyFile = files.keyFile;
    printf("trust: %s\n", files.caFile.c_str());
  }
  CCloudSim sim;
  CloudSimInstallAllResources(sim);
  if (!sim.Start(options)) {
    fprintf(stderr, "cloud-sim: cannot listen on 127.0.0.1\n");
    return 1;
  }
  printf("cloud-sim listening on %s\n", sim.BaseURL().c_str());
  fflush(stdout);
  // The reader stays blocked when the idle time ends the service first; the
  // process's exit ends it then.
  static std::atomic<bool> inputEnded{false};
  if (untilStdinCloses) {
    std::thread([] {
      char buffer[256];
      while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
      }
      inputEnded = true;
    }).detach();
  }
  while (!inputEnded && !sim.CheckIdle() && sim.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  sim.Stop();
  printf("cloud-sim stopped\n");
  return 0;
}
