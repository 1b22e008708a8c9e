#include "economy/money_text.hpp"

#include "platform/text/net_format.hpp"

namespace Korvane::Controllers {

std::string MoneyText(int balance) {
  // "{0} $" up to 50, the grouped pattern "###,###,###,###" above it.
  if (balance <= 50) return engine::NetFormat::Int(balance) + " $";
  return engine::NetFormat::Grouped(balance) + " $";
}

}  // namespace Korvane::Controllers
