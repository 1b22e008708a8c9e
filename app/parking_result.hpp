#pragma once

#include <optional>

#include "app/drive_record.hpp"

namespace busdrive {

/// How the parking level on show stands, when the scene shows one (an object
/// tagged "Manager"): finished, failed (by the clock, or by collisions once
/// the manager is gone) or started; the stars of the finish panel, the
/// clock left, the plain "Coins" balance and the collisions.
[[nodiscard]] std::optional<DriveResult> CurrentParkingResult();

}  // namespace busdrive
