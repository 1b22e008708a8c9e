#pragma once

#include <cstdint>
#include <vector>

#include "garage/item_type.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class T_Money;

/// The purchase window of the part shops: holds the pending purchase (truck,
/// item, kind) between a locked selection and BuyItem or the closing of the
/// window, and each kind's prices, lock badges and price labels by item index.
class T_Shop : public engine::Component {
 public:
  using Prices = std::vector<std::int32_t>;
  using Badges = std::vector<engine::Ref<engine::GameObject>>;
  using Labels = std::vector<engine::Ref<engine::Text>>;

  engine::Ref<engine::GameObject> shopWindow;
  std::int32_t carID = 0;
  std::int32_t itemID = 0;
  ItemType itemType = ItemType::Ring;

  Prices hornPrice;
  Badges hornLocks;
  Labels hornPriceTexts;
  engine::Ref<engine::AudioSource> boxSound;
  Prices ringPrice;
  Badges ringLocks;
  Labels ringPriceTexts;
  Prices guardPrice;
  Badges guardLocks;
  Labels guardPriceTexts;
  Prices roofPrice;
  Badges roofLocks;
  Labels roofPriceTexts;
  Prices exhaustPrice;
  Badges exhaustLocks;
  Labels exhaustPriceTexts;
  engine::Ref<T_Money> tMoney;

  /// One kind's three lists.
  struct Lists {
    Prices& price;
    Badges& locks;
    Labels& priceTexts;
  };
  [[nodiscard]] Lists ListsOf(ItemType type);

  void ShowWindow(bool state);
  /// The window's buy button: pays the pending item from the garage wallet,
  /// marks it owned and fitted, or (money short) plays the error sound and
  /// shows the wallet's offer; closes the window in every case.
  void BuyItem();
};
