#pragma once
// What the runner's and the jumper's pickups share: each time one comes on,
// it is a coin with the chance given, or else one letter of its list
// `arabicLettre` (comma-separated), picked at random and shown on
// `letterLabel`, with its clip name ("001" to "028") in `randlettre`.
#include <cstddef>
#include <string>
#include <vector>

#include "content/Formats.h"
#include "engine/core/Random.h"

namespace lumo::arcade {

// `Pickup` has the members `showCoin`, `coinObject`, `letterObject`,
// `arabicLettre`, `randomLettre`, `letterLabel` and `randlettre`.
template <class Pickup>
void ShowCoinOrLetter(Pickup& p, float coinChance) {
  p.showCoin = Random::value() < coinChance;
  if (p.coinObject) p.coinObject->SetActive(p.showCoin);
  if (p.letterObject) p.letterObject->SetActive(!p.showCoin);
  if (p.showCoin) return;
  const std::vector<std::string> letters = content::SplitList(p.arabicLettre, ",");
  if (letters.empty()) return;
  const int i = Random::Range(0, static_cast<int>(letters.size()));
  p.randomLettre = letters[static_cast<std::size_t>(i)];
  if (p.letterLabel) p.letterLabel->text = p.randomLettre;
  p.randlettre = content::D3(i + 1);
}

}  // namespace lumo::arcade
