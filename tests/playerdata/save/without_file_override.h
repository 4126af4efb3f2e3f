#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace player_data_test {

// Drops, for the life of the object, the capabilities that let root read and write any file,
// so that a file without read permission really cannot be read even when the tests run as
// root. Restored afterwards; does nothing where they were not held.
class WithoutFileOverride {
 public:
  WithoutFileOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) {
      return;
    }
    __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
    constexpr unsigned kMask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    dropped[0].effective &= ~kMask;
    active_ = ::syscall(SYS_capset, &header_, dropped) == 0;
  }
  ~WithoutFileOverride() {
    if (active_) {
      ::syscall(SYS_capset, &header_, saved_);
    }
  }
  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

}  // namespace player_data_test
