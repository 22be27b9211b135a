#pragma once
// Runs one of the built programs as a person would from a shell, its output
// caught in files of a folder of the test's, and waits for its end.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace runkit {

struct tagProgramRun_t {
  int rc = -1;  // exit code; -1 when it did not exit by itself
  std::string out;
  std::string err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the program, its output caught in `folder` ("stdout.txt",
// "stderr.txt"); its process id, or -1.
inline pid_t StartProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& folder) {
  const std::string outPath = folder + "/stdout.txt";
  const std::string errPath = folder + "/stderr.txt";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

// Waits for the end of a program StartProgram started in `folder`.
inline tagProgramRun_t WaitProgram(pid_t child, const std::string& folder) {
  tagProgramRun_t run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.rc = WEXITSTATUS(status);
  run.out = ReadAll(folder + "/stdout.txt");
  run.err = ReadAll(folder + "/stderr.txt");
  return run;
}

// `folder` holds the caught output ("stdout.txt", "stderr.txt").
inline tagProgramRun_t RunProgram(const std::string& exe, const std::vector<std::string>& args,
                                  const std::string& folder) {
  return WaitProgram(StartProgram(exe, args, folder), folder);
}

}  // namespace runkit
