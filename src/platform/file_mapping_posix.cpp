#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <mutex>
#include <utility>

#include "platform/fault_hooks.h"
#include "platform/file_descriptor_posix.h"
#include "platform/file_error.h"
#include "platform/file_mapping.h"

namespace parvenel {

namespace {

// The guarded read of this thread, while one runs. Plain data, so that the bus error handler may
// read it.
struct Guard {
  std::span<const FileMapping* const> Views;
  size_t Hit;
  sigjmp_buf Resume;
};

thread_local Guard* activeGuard = nullptr;

struct sigaction previousHandler;

// A read past the end of a file mapped by a guarded read jumps back to its start; any other bus
// error goes to the handler there was before, and where that is the default (or to ignore it),
// the signal is raised again under it once this returns, which ends the program as it would have.
void OnBusError(int signal, siginfo_t* info, void* context) {
  if (Guard* guard = activeGuard; guard != nullptr) {
    for (size_t view = 0; view < guard->Views.size(); ++view) {
      if (!guard->Views[view]->Holds(info->si_addr)) continue;
      guard->Hit = view;
      siglongjmp(guard->Resume, 1);
    }
  }
  if ((previousHandler.sa_flags & SA_SIGINFO) != 0) {
    previousHandler.sa_sigaction(signal, info, context);
  } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
    previousHandler.sa_handler(signal);
  } else {
    ::sigaction(SIGBUS, &previousHandler, nullptr);
    ::raise(signal);
  }
}

void InstallBusErrorHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction handler {};
    handler.sa_sigaction = OnBusError;
    handler.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&handler.sa_mask);
    if (::sigaction(SIGBUS, &handler, &previousHandler) != 0) ThrowSystemError(errno, "");
  });
}

}  // namespace

bool FileMapping::Supported() { return true; }

int64_t FileMapping::Grain() {
  static const int64_t page = ::sysconf(_SC_PAGESIZE);
  return page;
}

FileMapping FileMapping::Map(const File& file, int64_t offset, size_t length) {
  void* bytes = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, Fd(file), offset);
  if (bytes == MAP_FAILED) ThrowSystemError(errno, file.Path());
  FileMapping mapping(static_cast<const uint8_t*>(bytes), length);
  if (faults::Armed()) [[unlikely]] {
    // The seam cuts a file short from its position, which the view's reads stand for.
    if (::lseek(Fd(file), offset, SEEK_SET) < 0) ThrowSystemError(errno, file.Path());
    faults::StrikeReadIfDue(file, length);
  }
  if (::madvise(bytes, length, MADV_POPULATE_READ) != 0) {
    if (errno == EFAULT) ThrowFileEnded(file.Path());
    // Older kernels know no such advice, and the reads bring the pages in themselves.
    if (errno != EINVAL) ThrowSystemError(errno, file.Path());
  }
  return mapping;
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), length_(std::exchange(other.length_, 0)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
  if (this != &other) {
    this->~FileMapping();
    bytes_ = std::exchange(other.bytes_, nullptr);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}

FileMapping::~FileMapping() {
  if (bytes_ != nullptr) ::munmap(const_cast<uint8_t*>(bytes_), length_);
}

std::optional<size_t> ReadMapped(std::span<const FileMapping* const> views, void (*read)(void*),
                                 void* context) {
  if (views.empty()) {
    read(context);
    return std::nullopt;
  }
  InstallBusErrorHandler();
  Guard guard{views, 0, {}};
  // The mask is not saved, which would cost a system call per read: the one bus error that jumps
  // back is unblocked by hand.
  if (sigsetjmp(guard.Resume, 0) != 0) {
    activeGuard = nullptr;
    sigset_t busError;
    sigemptyset(&busError);
    sigaddset(&busError, SIGBUS);
    ::pthread_sigmask(SIG_UNBLOCK, &busError, nullptr);
    return guard.Hit;
  }
  activeGuard = &guard;
  read(context);
  activeGuard = nullptr;
  return std::nullopt;
}

}  // namespace parvenel
