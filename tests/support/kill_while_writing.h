#pragma once
// A writer killed with SIGKILL in the middle of its work: the child process writes, reporting each
// number it has committed through a pipe; the parent kills it once enough numbers came, reads the pipe
// to its end (numbers still in it were committed too) and waits for the child.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

namespace kill_test {

// Reads one whole number of the child's reports; false at the end of the pipe.
inline bool read_report(int fd, std::int64_t& out) {
  std::size_t got = 0;
  auto* p = reinterpret_cast<char*>(&out);
  while (got < sizeof out) {
    const ssize_t n = read(fd, p + got, sizeof out - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes one report from the child; ends the child when the parent is gone.
inline void report(int fd, std::int64_t n) {
  if (write(fd, &n, sizeof n) != sizeof n) std::_Exit(1);
}

struct outcome {
  std::int64_t first = -1, last = -1;  // the first and the last number reported
  bool in_order = true;                // each report was one more than the one before
  bool killed = false;                 // the child ended by the kill, not by itself
};

// Forks a child that runs writer(report_fd) and never returns; kills it once the reports span
// kill_after numbers from the first one.
inline outcome kill_while_writing(const std::function<void(int)>& writer, std::int64_t kill_after) {
  outcome o;
  int fds[2];
  if (pipe(fds) != 0) return o;
  const pid_t child = fork();
  if (child < 0) return o;
  if (child == 0) {
    close(fds[0]);
    writer(fds[1]);
    std::_Exit(0);
  }
  close(fds[1]);
  bool sent = false;
  for (std::int64_t n = 0; read_report(fds[0], n);) {
    if (o.first < 0) o.first = n;
    if (o.last >= 0 && n != o.last + 1) o.in_order = false;
    o.last = n;
    if (!sent && o.last - o.first >= kill_after) sent = kill(child, SIGKILL) == 0;
  }
  close(fds[0]);
  int status = 0;
  o.killed = waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return o;
}

}  // namespace kill_test
