// The local time of a moment by each system's own thread-safe call, for what the systems share
// in locale.cpp. Only the platform's implementation files include this.
#pragma once

#include <ctime>

namespace parvenel {

// `moment` broken down in the local time zone.
std::tm LocalTimeOf(std::time_t moment);

}  // namespace parvenel
