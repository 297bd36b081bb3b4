// The silent abort: ends a request without any further message.
#pragma once

#include <exception>

namespace parvenel {

// Thrown after a request has already told the user what went wrong; the application's error
// display shows nothing for it.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "silent abort"; }
};

}  // namespace parvenel
