// Numbers as the plan's info line shows them.
#pragma once

#include <string>

namespace parvenel {

// `value` with two decimals after `separator`, rounded half away from zero on the value's exact
// decimal expansion (1.125f gives "1.13", where printf's "%.2f" gives "1.12").
std::string TwoDecimalsText(float value, const std::string& separator);

}  // namespace parvenel
