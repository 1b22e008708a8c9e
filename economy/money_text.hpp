#pragma once

#include <string>

namespace Korvane::Controllers {

/// The text of a coin balance, as every wallet and price display shows it:
/// 50 or less (zero and negatives too) in plain decimal, above 50 with digits
/// grouped by the current culture's separator, then " $" ("0 $", "1,000 $").
[[nodiscard]] std::string MoneyText(int balance);

}  // namespace Korvane::Controllers
