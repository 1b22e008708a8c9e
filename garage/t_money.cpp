#include "garage/t_money.hpp"

#include "economy/money_text.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/saturating_add.hpp"

void T_Money::SetMoney(int value) { ChangeMoney(value); }

void T_Money::ChangeMoney(int value) {
  totalMoney = Korvane::Utils::SaturatingAdd(totalMoney, value);
  engine::PlayerPrefs::SetInt(totalMoneyKey, totalMoney);
  UpdateDisplay();
}

void T_Money::UpdateDisplay() {
  if (totalMoneyText) totalMoneyText->SetText(Korvane::Controllers::MoneyText(totalMoney));
}

void T_Money::PlayAudio(int id) {
  if (!audioSource) return;
  audioSource->PlayOneShot(id == 0 ? buyClip : errorClip, 1.0f);
}

void T_Money::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  totalMoney = engine::PlayerPrefs::GetInt(totalMoneyKey);
  UpdateDisplay();
}

void T_Money::Update() {
  // The bonus goes to the balance the wallet pays from as well as to the
  // store: otherwise the next payment would store the old balance over it.
  if (engine::Input::GetKeyDown(engine::KeyCode::E)) ChangeMoney(kKeyBonus);
}
