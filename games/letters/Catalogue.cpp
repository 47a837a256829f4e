#include "games/letters/Catalogue.h"

#include "games/letters/scenes/GameScenes.h"

namespace lumo::letters {

namespace {

const LetterGame kLetterGames[] = {
    {"balloon", "BaloonGame", 0, "icons/game_balloon", "البالونات", "لعبة البالونات", "AppG001-",
     "GetDataJsonBaloonGame", "ArabicCharacterBaloon", "SpawnManagerBaloon", {"BtnClickBaloon", nullptr},
     "FinalPanelBaloon", nullptr, &BuildBalloonGame},
    {"fishing", "FishGame", 1, "icons/game_fish", "الصيد", "لعبة الصيد", "AppG005-", "GetDataJsonFishGame",
     "ArabicCharacterFish", "SpawnManagerFish", {"BtnClickFish", nullptr}, "FinalPanelFish", nullptr, &BuildFishGame},
    {"bird", "BirdGame", 2, "icons/game_bird", "العصافير", "لعبة العصافير", "AppG003-", "GetDataJsonBirdGame",
     "ArabicCharacterBird", "SpawnManagerBird", {"BtnClickBird", nullptr}, "FinalPanelBird", "nulledBird",
     &BuildBirdGame},
    {"frog", "FrogGame", 3, "icons/game_frog", "الضفدع", "لعبة الضفدع", "AppG006-", "GetDataJsonFrogGame",
     "ArabicCharacterFrogGame", "SpawnManagerFrogGame", {"BtnClickFrogGame", nullptr}, "FinalPanelFrogGame", nullptr,
     &BuildFrogGame},
    {"spider", "SpiderGame", 4, "icons/game_spider", "العنكبوت", "لعبة العنكبوت", "AppG010-", "GetDataJsonSpiderGame",
     "ArabicCharacterSpider", "SpawnManagerSpider", {"BtnClickSpider", nullptr}, "FinalPanelSpider", nullptr,
     &BuildSpiderGame},
    {"superman", "SuperManGame", 5, "icons/game_superhero", "البطل", "لعبة البطل الخارق", "AppG012-",
     "GetDataJsonSupreManGame", "ArabicCharacterSuper", "SpawnManagerSuper", {"BtnClickSuperMan", "BtnClickBloon"},
     "FinalPanelSuper", nullptr, &BuildSupermanGame},
    {"witch", "WitchGame", 6, "icons/game_witch", "الساحرة", "لعبة الساحرة", "AppG013-", "GetDataJsonWitchGame",
     "ArabicCharacterWitch", "SpawnManagerWitch", {"BtnClickWitch", nullptr}, "FinalPanelWitch", nullptr,
     &BuildWitchGame},
    {"robinhood", "RobinHookGame", 7, "icons/game_archer", "الرامي", "لعبة الرامي", "AppG009-",
     "GetDataJsonRobinHookGame", "ArabicCharacterRobinHook", "SpawnManagerRobinHook", {"BtnClickRobinhook", nullptr},
     "FinalPanelRobinHook", "nulledRobinHook", &BuildRobinHoodGame},
    {"bee", "BeeGame", 8, "icons/game_bee", "النحلة", "لعبة النحلة", "AppG002-", "GetDataJsonBeeGame",
     "ArabicCharacterBee", "SpawnManagerBee", {"BtnClickBee", nullptr}, "FinalPanelBee", "nulledBee", &BuildBeeGame},
    {"butterfly", "ButterFlyGame", 9, "icons/game_butterfly", "الفراشة", "لعبة الفراشة", "AppG004-",
     "GetDataJsonButterFlyGame", "ArabicCharacterButter", "SpawnManagerButter", {"BtnClickButter", nullptr},
     "FinalPanelButter", "nulledButter", &BuildButterflyGame},
    {"parrot", "ParrotGame", 10, "icons/game_parrot", "الببغاء", "لعبة الببغاء", "AppG007-", "GetDataJsonParrotGame",
     "ArabicCharacterParrot", "SpawnManagerParrot", {"BtnClickParrot", nullptr}, "FinalPanelParrot", "nulledParrot",
     &BuildParrotGame},
    {"rabbit", "RabbitGame", 11, "icons/game_rabbit", "الأرنب", "لعبة الأرنب", "AppG008-", "GetDataJsonRabbitGame",
     "ArabicCharacterRabbit", "SpawnManagerRabbit", {"BtnClickRabbit", nullptr}, "FinalPanelRabbit", "nulledRabbit",
     &BuildRabbitGame},
    {"exactphoto", "exactphotoscene", 12, "icons/game_camera", "الصورة", "لعبة الصورة المطابقة", "AppG017-",
     "GetDataJsonExactGame", "ArabicCharacterExact", "SpawnManagerExact", {"BtnClickExact", nullptr},
     "FinalPanelExact", nullptr, &BuildExactPhotoGame},
    {"pictureword", "PaWGame", 13, "games/icon_picture_word", "الكلمة", "لعبة الصورة والكلمة", "AppG019-",
     "GetDataJsonPaWGame", "ArabicCharacterPaW", "SpawnManagerPaW", {"BtnClickPaW", nullptr}, "FinalPanelPaW", nullptr,
     &BuildPictureWordGame},
    {"car", "CarGame", 14, "icons/game_car", "السيارات", "لعبة السيارات", "AppG016-", "GetDataJsonCarGame",
     "ArabicCharacter", "SpawnManager", {"BtnClick", nullptr}, "FinalPanel", "nulled", &BuildCarGame},
};

}  // namespace

std::span<const LetterGame> LetterGames() { return kLetterGames; }

const LetterGame* LetterGameOfScene(std::string_view scene) {
  for (const LetterGame& g : kLetterGames)
    if (scene == g.scene) return &g;
  return nullptr;
}

const LetterGame* LetterGameNamed(std::string_view key) {
  for (const LetterGame& g : kLetterGames)
    if (key == g.key) return &g;
  return nullptr;
}

}  // namespace lumo::letters
