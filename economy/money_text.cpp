#include "economy/money_text.hpp"

#include "platform/text/number_format.hpp"

namespace Korvane::Controllers {

std::string MoneyText(int balance) {
  // "{0} $" up to 50, the grouped pattern "###,###,###,###" above it.
  if (balance <= 50) return engine::NumberFormat::Int(balance) + " $";
  return engine::NumberFormat::Grouped(balance) + " $";
}

}  // namespace Korvane::Controllers
