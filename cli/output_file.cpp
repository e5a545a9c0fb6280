#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "report/utf8.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace cli {

namespace {

#ifdef __EMSCRIPTEN__
// In WebAssembly no signal reaches the module: the host that runs it as a process (the Node
// command) catches them, and is told here when it must wait before ending and which temporary
// file to remove. A host without these functions (a page) has no signals to mind.
EM_JS(void, host_hold_signals, (int hold), {
  if (Module['holdEndingSignals']) Module['holdEndingSignals'](hold != 0);
});
EM_JS(void, host_guard_temporary, (const char* path, int size), {
  if (Module['guardTemporary']) Module['guardTemporary'](size < 0 ? null : HEAPU8.slice(path, path + size));
});
#endif

bool WrittenInPlace(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

// The temporary file of the write under way, for a signal that ends the tool (Ctrl+C, kill) to
// remove. A fixed buffer, since the handler may make only async-signal-safe calls.
char pendingTemporary[PATH_MAX];
volatile std::sig_atomic_t pendingSet = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction savedActions[std::size(kEndingSignals)];

void RemovePendingAndEnd(int signal) {
  if (pendingSet) ::unlink(pendingTemporary);
  // Ended by the signal all the same, so that the shell sees how the tool ended.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// Holds the ending signals back while the temporary file is made and recorded, so that none
// can come between the two.
class HeldSignals {
 public:
  HeldSignals() {
    const sigset_t set = EndingSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
#ifdef __EMSCRIPTEN__
    host_hold_signals(1);
#endif
  }
  ~HeldSignals() {
#ifdef __EMSCRIPTEN__
    host_hold_signals(0);
#endif
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t saved_;
};

void GuardTemporary(const std::string& path) {
  if (path.size() >= sizeof pendingTemporary) return;
  std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
  pendingSet = 1;
#ifdef __EMSCRIPTEN__
  host_guard_temporary(path.data(), static_cast<int>(path.size()));
#endif
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = RemovePendingAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(kEndingSignals[i], &action, &savedActions[i]);
    // A signal ignored by whoever started the tool (nohup) stays ignored.
    if (savedActions[i].sa_handler == SIG_IGN) ::sigaction(kEndingSignals[i], &savedActions[i], nullptr);
  }
}

void ReleaseTemporary() {
  if (!pendingSet) return;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &savedActions[i], nullptr);
  pendingSet = 0;
#ifdef __EMSCRIPTEN__
  host_guard_temporary(nullptr, -1);
#endif
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) {
    const HeldSignals held;
    ::unlink(temporary_.c_str());
    ReleaseTemporary();
  }
}

std::string OutputFile::Failure(std::string_view reason) const {
  return "cannot write '" + report::PrintableText(path_) + "': " + std::string(reason);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  struct stat link;
  const bool exists = ::lstat(path.c_str(), &link) == 0;
  if (!exists && errno != ENOENT) {
    error = Failure(std::strerror(errno));
    return false;
  }
  bool inPlace = exists && WrittenInPlace(link.st_mode);
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  if (exists && S_ISLNK(link.st_mode)) {
    struct stat target;
    const bool found = ::stat(path.c_str(), &target) == 0;
    // The system's own links to the process's descriptors (/dev/stdout, /proc/self/fd/1) may
    // lead to a file that the shell opened: write on at its end, as the shell's own output does.
    const bool ownDescriptor =
        found && S_ISREG(target.st_mode) && (path.starts_with("/dev/") || path.starts_with("/proc/"));
    if (!found || !(WrittenInPlace(target.st_mode) || ownDescriptor)) {
      error = Failure("it is a symbolic link; give the file it points to, or remove the link");
      return false;
    }
    if (ownDescriptor) flags |= O_APPEND;
    inPlace = true;
    link = target;
  }
  if (exists && S_ISDIR(link.st_mode)) {
    error = Failure("it is a folder");
    return false;
  }
  if (inPlace) {
    fd_ = ::open(path.c_str(), flags);
    if (fd_ < 0) {
      error = Failure(std::strerror(errno));
      return false;
    }
    return true;
  }

  // A file that may not be written is not replaced either, though its folder would allow it.
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    error = Failure(std::strerror(errno));
    return false;
  }

  // A regular file, or none yet: a temporary file beside it.
  // A short name of its own, so that a NAME as long as the file system allows still works.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string pattern = folder + ".trivekta-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  {
    const HeldSignals held;
    fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error = Failure(std::strerror(errno));
      return false;
    }
    temporary_ = buffer.data();
    GuardTemporary(temporary_);
  }
  mode_t mode;
  if (exists) {
    mode = link.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    error = Failure(std::strerror(errno));
    return false;
  }
  return true;
}

bool OutputFile::Write(std::string_view data, std::string& error) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd_, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = Failure(std::strerror(errno));
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool OutputFile::Commit(std::string& error) {
  // A full disk or a quota may show only when the data reach the disk.
  if (!temporary_.empty() && ::fsync(fd_) != 0) {
    error = Failure(std::strerror(errno));
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    error = Failure(std::strerror(errno));
    return false;
  }
  if (temporary_.empty()) return true;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = Failure(std::strerror(errno));
    return false;
  }
  const HeldSignals held;
  temporary_.clear();
  ReleaseTemporary();
  return true;
}

}  // namespace cli
