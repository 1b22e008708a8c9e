/*
 * Sends both the advert reward and the direct grant through one function, which does nothing when
 * the scene has no wallet.
 */
#include "economy/odullucoin.hpp"

#include "economy/coin_controller.hpp"

using Korvane::Controllers::AdsController;
using Korvane::Controllers::CoinController;

void odullucoin::reklamacs() {
  if (AdsController* ads = AdsController::Instance()) ads->ShowCarRewardedAd(reward_);
}

void odullucoin::odulver() { odullucoinGrant(); }

void odullucoin::odullucoinGrant() {
  if (CoinController* wallet = CoinController::Instance()) wallet->altinekle();
}
