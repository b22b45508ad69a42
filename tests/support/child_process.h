// A program run as a child process with its own environment changes, its standard output and
// error captured separately, killed if it is still running when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A variable to set, or to remove when the value is empty.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

class ChildProcess {
 public:
  ChildProcess(const std::string& path, const std::vector<std::string>& args,
               const std::vector<EnvChange>& env = {}) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
      for (const auto& [name, value] : env) {
        if (value)
          setenv(name.c_str(), value->c_str(), 1);
        else
          unsetenv(name.c_str());
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(path.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
    fcntl(err_, F_SETFL, O_NONBLOCK);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  // The raw wait status, once the program has ended within `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      Drain();
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_)
        status_ = raw;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Drain();
    return status_;
  }
  // The exit code, once the program has ended within `limit`; -1 if a signal ended it.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
    const std::optional<int> status = Wait(limit);
    if (!status) return std::nullopt;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }
  // Asks the program to end (SIGTERM) and waits for it.
  std::optional<int> Terminate(std::chrono::milliseconds limit) {
    if (pid_ > 0 && !status_) kill(pid_, SIGTERM);
    return Wait(limit);
  }
  const std::string& Stdout() {
    Drain();
    return outText_;
  }
  const std::string& Stderr() {
    Drain();
    return errText_;
  }
  pid_t Pid() const { return pid_; }

 private:
  void Drain() {
    char buffer[512];
    ssize_t n;
    while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0)
      outText_.append(buffer, static_cast<size_t>(n));
    while (err_ >= 0 && (n = read(err_, buffer, sizeof buffer)) > 0)
      errText_.append(buffer, static_cast<size_t>(n));
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::optional<int> status_;
  std::string outText_, errText_;
};

}  // namespace testing_support
