// libFuzzer target of split's size argument: the parser accepts exactly the texts that the
// grammar digits+ (Byte|KB|MB)? matches with a value from 1 to 999999, gives that value and
// unit (MB when none), and what it gives spells a text that it reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/size_argument.h"

namespace {

using parvenel::cli::SizeArgument;

// The grammar's answer, by other means than the parser's: the digits after the leading zeros
// may be at most six.
std::optional<SizeArgument> ByGrammar(const std::string& text) {
  const size_t digitsEnd = std::min(text.find_first_not_of("0123456789"), text.size());
  const std::string unit = text.substr(digitsEnd);
  if (digitsEnd == 0 || (!unit.empty() && unit != "Byte" && unit != "KB" && unit != "MB")) {
    return std::nullopt;
  }
  const size_t significant = text.find_first_not_of('0');
  if (significant >= digitsEnd || digitsEnd - significant > 6) return std::nullopt;
  const int64_t value = std::stoll(text.substr(significant, digitsEnd - significant));
  return SizeArgument{value, unit.empty() ? "MB" : unit};
}

bool Same(const std::optional<SizeArgument>& a, const std::optional<SizeArgument>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->Value == b->Value && a->Unit == b->Unit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<SizeArgument> parsed = parvenel::cli::ParseSizeArgument(text);
  if (!Same(parsed, ByGrammar(text))) std::abort();
  if (parsed) {
    const std::string spelled = std::to_string(parsed->Value) + parsed->Unit;
    if (!Same(parvenel::cli::ParseSizeArgument(spelled), parsed)) std::abort();
  }
  return 0;
}
