#pragma once
// Alien ships: small space ships fly in from the right, each carrying a
// letter; the child taps the ships that carry "ض". Six taps end the game on
// the star panel (games/arcade/common/TapGames.h).
//
// - `SpawnManagerAlien`: 2 s after the scene starts, then every `spawnRate`
//   + 0.4 s, a puff of sparkles (`PS`) and a ship at `fishesParent`; the look
//   counter `ovn` advances twice a spawn (1 to 4 and round), so the ships
//   take the looks 2, 4, 2, 4, ...
// - `OvniManager` (one ship): leaves its parent, shows `ovni1` for look 1 or
//   4, `ovni2` for 2, `ovni3` for 3; takes the walk's next letter; is gone
//   after 5 s; a tap scores it right for "ض" (the bright explosion) or wrong
//   (the grey one), cheers or sulks the robot, and removes it 2 s (right) or
//   1 s (wrong) later.
//
// The ships' list is the scene's (`AllLettre` of the spawner, handed to every
// ship): the walk only reaches the first 24 entries, so the spawner checks
// when it starts that "ض" is among them and logs a warning when it is not (no
// ship could then be right).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "games/arcade/common/TapGames.h"

namespace lumo {
class TextMesh;
class Rigidbody2D;
class BoxCollider2D;
}  // namespace lumo

namespace lumo::games {
class BotCheer;
}

namespace lumo::arcade {

inline constexpr const char* kShipTarget = "ض";
// The ships' list: "ض" once in every three, among letters that look or sound like it.
inline constexpr const char* kShipLetters = "ض,ص,ب,ت,ض,ط,ظ,ض,س,د,ض,ذ,ر,ض,ص,ع,ض,ن,ض,ج,ط,ض,ظ,ش";

class SpawnManagerAlien : public Component {
 public:
  Ref<GameObject> fishesParent;
  Template ship;
  Template PS;
  Ref<GameObject> PSParent;
  int spawnRate = 4;
  int Indx = 0;
  int ovn = 0;
  std::string AllLettre = kShipLetters;  // handed to every ship

  void addindx() { Indx = NextWalkIndex(Indx); }
  static int NextLook(int ovn) { return ovn + 1 >= 1 && ovn + 1 <= 4 ? ovn + 1 : 1; }
  void SpawnOneBubble();

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "SpawnManagerAlien"; }

 private:
  Task Particles();
  Task Ship();
};

class OvniManager : public Component {
 public:
  int ovniNbr = 0;
  Ref<GameObject> ovni1, ovni2, ovni3;
  Ref<GameObject> OvniAsset;  // the ship's picture
  Ref<GameObject> TrueExpo, FalseExpo;
  Ref<TextMesh> Lettre;
  std::string ltr;
  std::string AllLettre = kOwlLetters;
  std::vector<std::string> Answers;
  Ref<GameObject> Ovni;
  Ref<Rigidbody2D> body;
  Ref<OvnigameManager> OwlMan;
  Ref<games::BotCheer> Bot;
  Ref<SpawnManagerAlien> spawnM;

  static constexpr float kLife = 5, kRightGone = 2, kWrongGone = 1;

  void clickbtnBubble();
  void destroyOvni();

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "OvniManager"; }

 private:
  bool tapped_ = false;
};

void BuildShipsGame();  // "AlienGame"

}  // namespace lumo::arcade
