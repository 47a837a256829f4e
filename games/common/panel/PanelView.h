#pragma once
// The result panel as a child sees it, built for any panel class: a card over
// the dimmed game with three stars that pop in one after another, the grade
// text, the time used, and the controls "Replay", "Home" and (where the panel
// has one) "Send". The panel object is named after its class ("FinalPanelBee")
// and starts hidden; the game opens it.
//
//   auto* panel = MakeResultPanel<FinalPanelBee>(canvas, clockLabel);
//   tracker->FinalPnl = panel->gameObject();
#include "games/common/core/Label.h"
#include "games/common/panel/ResultPanel.h"

namespace lumo::games {

// A game's own mascot carries this tag; it steps aside while the panel, which
// has a Lumo of its own, is shown.
inline constexpr const char* kGameMascotTag = "GameMascot";

// Builds the panel's look on `root` (an inactive full-screen object) and links
// its parts to `panel`.
void BuildPanelView(GameObject* root, ResultPanel& panel);
// An inactive full-screen object under `parent` for a panel named `name`.
GameObject* MakePanelRoot(Transform* parent, const char* name);

template <class P>
P* MakeResultPanel(Transform* parent, Label timer) {
  GameObject* root = MakePanelRoot(parent, P::kName);
  P* panel = root->AddComponent<P>();
  panel->timer = timer;
  BuildPanelView(root, *panel);
  return panel;
}

}  // namespace lumo::games
