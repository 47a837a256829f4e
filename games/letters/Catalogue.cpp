/*
 * Keeps the letter games as one constant table and answers questions about it: a game by scene
 * name or key, the rows of one family across the games, or the game that owns a given row.
 * RegisterScenes walks the table through LetterGames() to register scenes, titles and letter-page
 * buttons. The family functions hand out references into the table, and GameOf turns the address
 * of such a row back into its game, so identity rests on addresses and a copied row loses its
 * game. A field that a row leaves out takes the default of its struct.
 */
#include "games/letters/Catalogue.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace lumo::letters {

using games::GradeAt;
using games::GradeTexts;
using games::PanelRow;
using games::PanelTimeScale;
using games::ReportSent;
namespace bands = games::bands;
namespace layouts = games::layouts;

namespace {

using content::RecordToKey;
using content::StoreAs;
namespace k = keys;
using enum ReportSent;
using enum PanelTimeScale;

// The feedback clips of the answer buttons.
constexpr const char* kRaaii3 = "raaii3";
// Goes with kRaaii3: rows that praise with kRaaii3 encourage with this clip, and rows that praise
// with kRaaie encourage with kSanuhawil. The exact photo game sets this one alone, and the
// butterfly game sets neither praise nor encouragement, which leaves both to the defaults of
// AnswerRow.
constexpr const char* kHawel = "hawelmaraokhra";
// The last cheer of the superman panel is the same text written out as a literal of its own, so a
// change to this constant reaches the answer buttons that use it but not that panel.
constexpr const char* kRaaie = "رائع";
// Repeated as a literal in the first two entries of the superman panel's cheer list, which stay as
// they are when this constant changes.
constexpr const char* kSanuhawil = "سنحاول من جديد";

// The record layouts of the games whose sets differ from the common ones.
constexpr RecordToKey kSpiderGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                       {3, k::Speed},                {4, k::ThisLettre},  {5, k::Question,
                                           StoreAs::Text}};
// Differs from kSpiderGame in record 5 alone: the question is not marked StoreAs::Text here and so
// takes the default way of storing. Sharing one layout between the two games would change how one
// of them stores its question.
constexpr RecordToKey kWitchGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                      {3, k::Speed},                {4, k::ThisLettre},  {5, k::Question}};
// Record 3 is the question here, where the spider, witch and car layouts have a speed, and record
// 5 is the other letter instead of the question. No speed is stored for this game, so a set
// written for one of those layouts would put its values under the wrong keys.
constexpr RecordToKey kButterflyGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                          {3, k::Question},             {4, k::ThisLettre},  {5, k::OtherLettre}};
// The same as the first four entries of kButterflyGame, and nothing after them: neither a speed
// nor ThisLettre is stored from a parrot set.
constexpr RecordToKey kParrotGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                       {3, k::Question}};
// Three row keys take the place of AllLettres, which pushes the later records back: speed moves
// from 3 to 5. The question (6) also comes before ThisLettre (7), the reverse of the spider, witch
// and car layouts, where ThisLettre is 4 and the question 5.
constexpr RecordToKey kRabbitGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::Row1}, {3, k::Row2},
                                       {4, k::Row3},  {5, k::Speed}, {6, k::Question}, {7, k::ThisLettre}};
// A speed that is not a whole number plays at the default level.
constexpr RecordToKey kCarGame[] = {{0, k::Data0, StoreAs::Text},
                                    {1, k::TrueLettres},
                                    {2, k::AllLettres},
                                    {3, k::SpeedGame, StoreAs::WholeIntOrFallback, k::kSpeedGameDefault},
                                    {4, k::ThisLettre},
                                    {5, k::Question}};

// "MainMenu" is the letter page's way back from a game (registered as a hop
// to "MainScene"). Bee, butterfly, parrot, rabbit and picture and word open
// scenes of their own.
const LetterGame kLetterGames[] = {
    {.key = "balloon", .scene = "BaloonGame", .place = 0, .icon = "icons/game_balloon", .label = "البالونات",
        .title = "لعبة البالونات",
     .setPrefix = "AppG001-",
     .loader = {.name = "GetDataJsonBaloonGame", .fetch = "GetDataSuperManGame", .load = "LoadCarGame",
         .gameCode = "", .startPanel = "StartFrogGamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterBaloon", .length = 12, .wrap = 0, .slots = 12},
     .spawner = {.name = "SpawnManagerBaloon", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "Increseind",
         .indexDelay = 0.2f, .gap = 0.4f, .keepsScreenOn = true, .refillsWhenDone = true},
     .buttons = {{{.name = "BtnClickBaloon", .pattern = AnswerPattern::Stream, .trims = true, .looks = LooksBy::Order,
         .praise = kRaaii3, .encourage = kHawel, .lifetime = 5}}},
     .panel = {.name = "FinalPanelBaloon", .bands = bands::k12Answers, .report = layouts::kCar, .sent = BySendData,
         .exitScene = "MainMenu"}},
    {.key = "fishing", .scene = "FishGame", .place = 1, .icon = "icons/game_fish", .label = "الصيد",
        .title = "لعبة الصيد",
     .setPrefix = "AppG005-",
     .loader = {.name = "GetDataJsonFishGame", .fetch = "GetDataFishGame", .load = "LoadFishGame", .gameCode = "",
         .startPanel = "StartFrogGamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterFish", .length = 12, .wrap = 0, .slots = 12},
     .spawner = {.name = "SpawnManagerFish", .kind = SpawnKind::Stream, .looks = 5},
     .buttons = {{{.name = "BtnClickFish", .pattern = AnswerPattern::Stream, .trims = true, .looks = LooksBy::Order,
         .praise = kRaaii3, .encourage = kHawel, .destroyRight = 0, .destroyWrong = 0, .lifetime = 50,
         .keepsBody = true, .make = &MakeAnswerButtonAs<BtnClickFish>}}},
     .panel = {.name = "FinalPanelFish", .bands = bands::k12Answers, .report = layouts::kCar, .sent = BySendData,
         .exitScene = "MainScene", .timeScale = OneAndOne, .destroysSurvivors = true}},
    {.key = "bird", .scene = "BirdGame", .place = 2, .icon = "icons/game_bird", .label = "العصافير",
        .title = "لعبة العصافير",
     .setPrefix = "AppG003-",
     .loader = {.name = "GetDataJsonBirdGame", .fetch = "GetDataCarGAme", .load = "LoadCarGame",
         .gameCode = kPictureCode, .startPanel = "StartCargamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterBird", .length = 12, .wrap = 0, .slots = 12},
     .spawner = {.name = "SpawnManagerBird", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "Increseind",
         .indexDelay = 0.2f, .gap = 0.4f, .keepsScreenOn = true, .handsPosition = true,
         .focus = FocusPause::TimeAndMusic,
         .container = {.name = "getbtnfromchildrenBird"}},
     .buttons = {{{.name = "BtnClickBird", .pattern = AnswerPattern::Batch, .looks = LooksBy::RandomSp,
         .praise = kRaaie, .encourage = kSanuhawil, .destroyRight = 3, .destroyWrong = 3}}},
     .panel = {.name = "FinalPanelBird", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
         .exitScene = "MainMenu", .timeScale = OneThenZero},
     .sceneExit = "nulledBird"},
    {.key = "frog", .scene = "FrogGame", .place = 3, .icon = "icons/game_frog", .label = "الضفدع",
        .title = "لعبة الضفدع",
     .setPrefix = "AppG006-",
     .loader = {.name = "GetDataJsonFrogGame", .fetch = "GetDataSpiderGAme", .load = "LoadCarGame",
         .gameCode = kPictureCode, .startPanel = "StartFrogGamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterFrogGame", .length = 12, .wrap = 0, .slots = 12},
     .spawner = {.name = "SpawnManagerFrogGame", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "Increseind",
         .indexDelay = 0.2f, .gap = 0.4f, .handsPosition = true, .focus = FocusPause::TimeAndMusic,
         .container = {.name = "getbtnfromchildren"}},
     .buttons = {{{.name = "BtnClickFrogGame", .pattern = AnswerPattern::Batch, .looks = LooksBy::RandomSp,
         .praise = kRaaie, .encourage = kSanuhawil, .destroyRight = 3, .destroyWrong = 3,
         .make = &MakeAnswerButtonAs<BtnClickFrogGame>}}},
     .panel = {.name = "FinalPanelFrogGame", .bands = bands::k12Answers, .report = layouts::kBee, .sent = InStarnbr,
         .exitScene = "MainMenu"}},
    {.key = "spider", .scene = "SpiderGame", .place = 4, .icon = "icons/game_spider", .label = "العنكبوت",
        .title = "لعبة العنكبوت",
     .setPrefix = "AppG010-",
     .loader = {.name = "GetDataJsonSpiderGame", .fetch = "GetDataSpiderGAme", .load = "LoadCarGame",
         .gameCode = kPictureCode, .startPanel = "StartSpidergamePanel", .records = kSpiderGame},
     .tracker = {.name = "ArabicCharacterSpider", .length = 12, .wrap = 12, .slots = 12},
     .spawner = {.name = "SpawnManagerSpider", .kind = SpawnKind::Stream, .focus = FocusPause::TimeOnly},
     .buttons = {{{.name = "BtnClickSpider", .pattern = AnswerPattern::Immediate, .looks = LooksBy::RandomSp,
         .praise = kRaaie, .encourage = kSanuhawil, .destroyRight = 2, .destroyWrong = 2, .lifetime = 7}}},
     .panel = {.name = "FinalPanelSpider", .bands = bands::k12Answers, .report = layouts::kCar, .sent = InStarnbr,
         .exitScene = "MainMenu"}},
    {.key = "superman", .scene = "SuperManGame", .place = 5, .icon = "icons/game_superhero", .label = "البطل",
        .title = "لعبة البطل الخارق",
     .setPrefix = "AppG012-",
     .loader = {.name = "GetDataJsonSupreManGame", .fetch = "GetDataSuperManGame", .load = "LoadCarGame",
         .gameCode = "", .startPanel = "StartFrogGamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterSuper", .length = 24, .wrap = 24, .slots = 24},
     .spawner = {.name = "SpawnManagerSuper", .kind = SpawnKind::Stream, .looks = 3,
         .focus = FocusPause::TimeAndMusic, .focusMusic = 1},
     .buttons = {{{.name = "BtnClickSuperMan", .pattern = AnswerPattern::Stream, .trims = true,
         .looks = LooksBy::Order, .praise = kRaaii3, .encourage = kHawel, .lifetime = 15,
         .make = &MakeAnswerButtonAs<BtnClickSuperMan>}, {.name = "BtnClickBloon", .pattern = AnswerPattern::Stream,
         .trims = true, .looks = LooksBy::Order, .praise = kRaaii3, .encourage = kHawel, .lifetime = 15}}},
     .panel = {.name = "FinalPanelSuper", .bands = bands::k24Answers, .report = layouts::kCar, .sent = BySendData,
         .exitScene = "MainScene", .cheer = {"سنحاول من جديد", "سنحاول من جديد", "جيد", "رائع"},
         .destroysSurvivors = true}},
    {.key = "witch", .scene = "WitchGame", .place = 6, .icon = "icons/game_witch", .label = "الساحرة",
        .title = "لعبة الساحرة",
     .setPrefix = "AppG013-",
     .loader = {.name = "GetDataJsonWitchGame", .fetch = "GetDataWichGame", .load = "LoadCarGame", .gameCode = "",
         .startPanel = "StartFrogGamePanel", .records = kWitchGame},
     .tracker = {.name = "ArabicCharacterWitch", .length = 24, .wrap = 24, .slots = 24},
     .spawner = {.name = "SpawnManagerWitch", .kind = SpawnKind::Stream, .looks = 3, .offsetOnY = true,
         .focus = FocusPause::TimeAndMusic, .focusMusic = 1},
     .buttons = {{{.name = "BtnClickWitch", .pattern = AnswerPattern::Stream, .looks = LooksBy::Order,
         .trueDelay = 0.1f, .praise = kRaaie, .encourage = kSanuhawil, .destroyRight = 1.5f, .lifetime = 5,
         .make = &MakeAnswerButtonAs<BtnClickWitch>}}},
     .panel = {.name = "FinalPanelWitch", .bands = bands::k24Answers, .report = layouts::kCar, .sent = InStarnbr,
         .exitScene = "MainScene"}},
    {.key = "robinhood", .scene = "RobinHookGame", .place = 7, .icon = "icons/game_archer", .label = "الرامي",
        .title = "لعبة الرامي",
     .setPrefix = "AppG009-",
     .loader = {.name = "GetDataJsonRobinHookGame", .fetch = "GetDataWichGame", .load = "LoadCarGame", .gameCode = "",
         .startPanel = "StartRobinHookGamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterRobinHook", .length = 12, .wrap = 12, .slots = 12},
     .spawner = {.name = "SpawnManagerRobinHook", .kind = SpawnKind::Stream, .focus = FocusPause::TimeAndMusic,
         .focusMusic = 1},
     .buttons = {{{.name = "BtnClickRobinhook", .pattern = AnswerPattern::Immediate, .looks = LooksBy::RandomSp,
         .praise = kRaaie, .encourage = kSanuhawil, .destroyRight = 2, .destroyWrong = 2, .lifetime = 7,
         .locksFirst = true}}},
     .panel = {.name = "FinalPanelRobinHook", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
         .exitScene = "MainMenu", .timeScale = OneThenZero, .gradeAt = GradeAt::Opening},
     .sceneExit = "nulledRobinHook"},
    {.key = "bee", .scene = "BeeGame", .place = 8, .icon = "icons/game_bee", .label = "النحلة",
        .title = "لعبة النحلة",
     .setPrefix = "AppG002-",
     .loader = {.name = "GetDataJsonBeeGame", .fetch = "GetDataWichGame", .load = "LoadCarGame", .gameCode = "",
         .startPanel = "StartBeeGamePanel", .records = records::kLetterGame},
     .tracker = {.name = "ArabicCharacterBee", .length = 12, .wrap = 0, .slots = 12},
     .spawner = {.name = "SpawnManagerBee", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "Increseind",
         .indexDelay = 0.2f, .gap = 0.4f, .keepsScreenOn = true, .handsPosition = true,
         .focus = FocusPause::TimeAndMusic,
         .container = {.name = "getbtnfromchildrenBee"}},
     .buttons = {{{.name = "BtnClickBee", .pattern = AnswerPattern::Batch, .looks = LooksBy::RandomSp,
         .praise = kRaaie, .encourage = kSanuhawil, .destroyRight = 2.2f, .destroyWrong = 2.2f}}},
     .panel = {.name = "FinalPanelBee", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
         .exitScene = "MainMenu", .timeScale = OneThenZero, .gradeAt = GradeAt::Opening},
     .sceneExit = "nulledBee"},
    {.key = "butterfly", .scene = "ButterFlyGame", .place = 9, .icon = "icons/game_butterfly", .label = "الفراشة",
        .title = "لعبة الفراشة",
     .setPrefix = "AppG004-",
     .loader = {.name = "GetDataJsonButterFlyGame", .fetch = "GetDataButterFlyGame", .load = "LoadCarGame",
         .gameCode = "", .startPanel = "StartButterFlyGamePanel", .records = kButterflyGame},
     .tracker = {.name = "ArabicCharacterButter", .length = 12, .wrap = 0, .slots = 12,
         .make = &MakeTrackerAs<ArabicCharacterButter>},
     .spawner = {.name = "SpawnManagerButter", .kind = SpawnKind::Batch, .batch = 2, .indexStep = "IncreaseIndexxx",
         .indexDelay = 0.1f, .gap = 0.5f, .handsPosition = true, .targetAdvance = true,
         .container = {.name = "getbtnfromchildrenButter", .locksThroughButtons = true}},
     .buttons = {{{.name = "BtnClickButter", .pattern = AnswerPattern::Dropped, .looks = LooksBy::RandomSp,
         .destroyRight = 1.5f, .destroyWrong = 1.5f, .sound = LetterSound::None, .rightIsTarget = true,
         .staggered = true, .batchSize = 2, .make = &MakeAnswerButtonAs<BtnClickButter>}}},
     .panel = {.name = "FinalPanelButter", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
         .exitScene = "MainMenu", .make = &MakePanelAs<BatchStoppingPanel>},
     .sceneExit = "nulledButter"},
    {.key = "parrot", .scene = "ParrotGame", .place = 10, .icon = "icons/game_parrot", .label = "الببغاء",
        .title = "لعبة الببغاء",
     .setPrefix = "AppG007-",
     .loader = {.name = "GetDataJsonParrotGame", .fetch = "GetDataParrotGame", .load = "LoadCarGame", .gameCode = "",
         .startPanel = "StartParrotGamePanel", .records = kParrotGame},
     .tracker = {.name = "ArabicCharacterParrot", .length = 12, .wrap = 0, .slots = 12, .showsTargetAtStart = true,
         .make = &MakeTrackerAs<TargetLetterTracker>},
     .spawner = {.name = "SpawnManagerParrot", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "IncreaseIndexxx",
         .indexDelay = 0.1f, .gap = 1.2f, .handsPosition = true, .targetAdvance = true,
         .focus = FocusPause::TimeOnly,
         .container = {.name = "getbtnfromchildrenParrot", .locksThroughButtons = true}},
     .buttons = {{{.name = "BtnClickParrot", .pattern = AnswerPattern::Batch, .looks = LooksBy::RandomSp,
         .praise = kRaaie, .encourage = kSanuhawil, .sound = LetterSound::OwnClip, .locksFirst = true,
         .rightIsTarget = true, .staggered = true}}},
     .panel = {.name = "FinalPanelParrot", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
         .exitScene = "MainMenu", .make = &MakePanelAs<BatchStoppingPanel>},
     .sceneExit = "nulledParrot"},
    {.key = "rabbit", .scene = "RabbitGame", .place = 11, .icon = "icons/game_rabbit", .label = "الأرنب",
        .title = "لعبة الأرنب",
     .setPrefix = "AppG008-",
     .loader = {.name = "GetDataJsonRabbitGame", .fetch = "GetDataButterFlyGame", .load = "LoadCarGame",
         .gameCode = "", .startPanel = "StartRabbitGamePanel", .records = kRabbitGame},
     .tracker = {.name = "ArabicCharacterRabbit", .length = 6, .wrap = 0, .slots = 24,
         .make = &MakeTrackerAs<ArabicCharacterRabbit>},
     .spawner = {.name = "SpawnManagerRabbit", .kind = SpawnKind::Rows, .rate = 3},
     .buttons = {{{.name = "BtnClickRabbit", .pattern = AnswerPattern::Landing, .praise = kRaaii3,
         .encourage = kHawel, .destroyRight = 0, .destroyWrong = 0, .make = &MakeAnswerButtonAs<BtnClickRabbit>}}},
     .panel = {.name = "FinalPanelRabbit", .bands = bands::kRabbit, .report = layouts::kBee, .sent = BySendData,
         .exitScene = "MainMenu", .texts = GradeTexts::TryAgainAt0},
     .sceneExit = "nulledRabbit"},
    {.key = "exactphoto", .scene = "exactphotoscene", .place = 12, .icon = "icons/game_camera", .label = "الصورة",
        .title = "لعبة الصورة المطابقة",
     .setPrefix = "AppG017-",
     .loader = {.name = "GetDataJsonExactGame", .fetch = "GetDataExactPhotoGAme", .load = "LoadExactGame",
         .gameCode = kPictureCode, .startPanel = "StartSpidergamePanel", .records = records::kPictureGame,
         .versionCode = "AppData-002"},
     .tracker = {.name = "ArabicCharacterExact", .length = 12, .wrap = 0, .slots = 12,
         .make = &MakeTrackerAs<ArabicCharacterExact>},
     .spawner = {.name = "SpawnManagerExact", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "increseInswerind",
         .indexDelay = 0.1f, .gap = 0.2f, .handsPosition = true, .pictureNumbers = true, .startMusic = 0.4f,
         .container = {.name = "getbtnfromchildren"}},
     .buttons = {{{.name = "BtnClickExact", .pattern = AnswerPattern::Batch, .encourage = kHawel, .destroyRight = 2,
         .destroyWrong = 2, .sound = LetterSound::Word, .locksFirst = true, .encourageUpTo = 10,
         .make = &MakeAnswerButtonAs<BtnClickExact>}}},
     .panel = {.name = "FinalPanelExact", .bands = bands::k12Answers, .report = layouts::kPicture, .sent = InStarnbr,
         .exitScene = "MainMenu"}},
    {.key = "pictureword", .scene = "PaWGame", .place = 13, .icon = "games/icon_picture_word", .label = "الكلمة",
        .title = "لعبة الصورة والكلمة",
     .setPrefix = "AppG019-",
     .loader = {.name = "GetDataJsonPaWGame", .fetch = "GetDataPaWGAme", .load = "LoadExactGame",
         .gameCode = kPictureCode, .startPanel = "StartSpidergamePanel", .records = records::kPictureGame,
         .versionCode = "AppData-003"},
     .tracker = {.name = "ArabicCharacterPaW", .length = 0, .wrap = 0, .slots = 12,
         .make = &MakeTrackerAs<ArabicCharacterPaW>},
     .spawner = {.name = "SpawnManagerPaW", .kind = SpawnKind::Batch, .batch = 3, .indexStep = "increseInswerind",
         .indexDelay = 0.1f, .gap = 0.2f, .nextBatch = 2, .handsPosition = true, .focus = FocusPause::TimeAndMusic,
         .startMusic = 0.4f,
         .container = {.name = "getbtnfromchildrenPaw", .locksThroughButtons = true}},
     .buttons = {{{.name = "BtnClickPaW", .pattern = AnswerPattern::Batch, .praise = kRaaii3, .encourage = kHawel,
         .sound = LetterSound::None, .encourageUpTo = 10}}},
     .panel = {.name = "FinalPanelPaW", .bands = bands::k12Answers, .report = layouts::kPicture, .sent = BySendData,
         .exitScene = "MainMenu", .timeScale = OneThenZero}},
    {.key = "car", .scene = "CarGame", .place = 14, .icon = "icons/game_car", .label = "السيارات",
        .title = "لعبة السيارات",
     .setPrefix = "AppG016-",
     .loader = {.name = "GetDataJsonCarGame", .fetch = "GetDataCarGAme", .load = "LoadCarGame",
         .gameCode = kPictureCode, .startPanel = "StartCargamePanel", .records = kCarGame},
     .tracker = {.name = "ArabicCharacter", .length = 12, .wrap = 24, .slots = 24},
     .spawner = {.name = "SpawnManager", .kind = SpawnKind::Lanes, .rate = 2, .focus = FocusPause::TimeAndMusic},
     .buttons = {{{.name = "BtnClick", .pattern = AnswerPattern::Stream, .trims = true, .looks = LooksBy::Order,
         .praise = kRaaie, .encourage = kSanuhawil, .lifetime = 20, .make = &MakeAnswerButtonAs<BtnClick>}}},
     .panel = {.name = "FinalPanel", .bands = bands::k12Answers, .report = layouts::kCar, .sent = BySendData,
         .exitScene = "MainMenu", .make = &MakePanelAs<FinalPanel>},
     .sceneExit = "nulled"},
};

// Answer buttons that no game uses yet: the punch-and-cast button of the car
// hero, for the train game (games/arcade).
const AnswerRow kParkedButtons[] = {
    {.name = "BtnClickTrain", .pattern = AnswerPattern::Stream, .looks = LooksBy::Order, .praise = kRaaie,
        .encourage = kSanuhawil, .lifetime = 5, .sound = LetterSound::None},
};

}  // namespace

// A view of the table itself, not a copy. The rows have static storage, which is why
// RegisterScenes may keep a pointer to each game in the callback of its letter-page button long
// after its loop has ended. The rows stand in the order of their `place`, 0 for the balloons to 14
// for the cars.
std::span<const LetterGame> LetterGames() { return kLetterGames; }

// Compares the characters of the whole name, case included, so the spelling must be the table's
// own: "BaloonGame" with one l and "exactphotoscene" in small letters. "CarGame" passes fourteen
// rows and matches the fifteenth.
const LetterGame* LetterGameOfScene(std::string_view scene) {
  // Iterates by reference so that the address returned is that of the table's row. A loop over
  // copies would return a pointer to a local that is gone, and GameOf could not recognise the rows
  // reached through it.
  for (const LetterGame& g : kLetterGames)
    if (scene == g.scene) return &g;
  // An ordinary result and not logged: a scene such as "MainMenu" is no game's own scene. Callers
  // must test for null before they read the row.
  return nullptr;
}

// Looks up the short key, which cannot be worked out from the scene name: "robinhood" belongs to
// "RobinHookGame" and "pictureword" to "PaWGame". A scene name passed here finds nothing, since
// "CarGame" is not the key "car".
const LetterGame* LetterGameNamed(std::string_view key) {
  // The first match wins, so a new game needs a key of its own; with a repeated key the later row
  // could not be reached by name. The fifteen keys in the table are all different.
  for (const LetterGame& g : kLetterGames)
    if (key == g.key) return &g;
  // Reached after all rows have been compared; unlike the lookups in actors/Decor.cpp, there is no
  // fallback to the first row and no log entry.
  return nullptr;
}

// The caller owns the vector, which is built anew on each call, but its elements only refer to
// rows in the table. Those references outlive the vector. A loader is told apart by its `name`:
// the witch, archer and bee loaders share the fetch name "GetDataWichGame", yet the witch reads
// its records by kWitchGame and the other two by the common letter layout.
FamilyRows<LoaderRow> LoaderRows() {
  FamilyRows<LoaderRow> out;
  // Wraps the member of the table row. Because `g` is a reference, the wrapper stays valid after
  // the loop; with `g` taken by value it would refer to a loader destroyed at the end of each
  // turn.
  for (const LetterGame& g : kLetterGames) out.emplace_back(g.loader);
  // One loader for each game, in table order, so the index equals the game's `place`: index 3 is
  // the frog's loader.
  return out;
}

// Gathers the trackers as they stand, including those whose `make` names a class of their own.
// Their numbers are independent and must not be derived from one another: the rabbit has length 6
// with 24 slots, the car length 12 with wrap 24, and picture and word length 0 with 12 slots.
FamilyRows<TrackerRow> TrackerRows() {
  FamilyRows<TrackerRow> out;
  // Keeps the address inside the table, which is what lets GameOf lead from a tracker's row to the
  // loader, spawner and panel of the same game.
  for (const LetterGame& g : kLetterGames) out.emplace_back(g.tracker);
  // Again one row for each game, so the index here fits the results of LoaderRows, SpawnerRows and
  // LetterPanelRows, but not that of AnswerRows.
  return out;
}

// Eight of the rows spawn in batches, five in a stream, and the rabbit and the car have the kinds
// Rows and Lanes to themselves. The butterfly's batch of 2 is written a second time as `batchSize`
// in its answer button's row, and nothing in this table ties the two numbers together, so they
// have to be changed together.
FamilyRows<SpawnerRow> SpawnerRows() {
  FamilyRows<SpawnerRow> out;
  // The container settings sit inside the spawner's row and come along with it. Container names
  // are not unique: the frog and the exact photo game both use "getbtnfromchildren", so a
  // container's name does not identify its game.
  for (const LetterGame& g : kLetterGames) out.emplace_back(g.spawner);
  // Filled purely from the table; a new game's spawner appears here as soon as its row is added,
  // without a change to this function.
  return out;
}

// Walks both button slots of each game and skips the empty ones, then adds the buttons that belong
// to no game. With the present table that gives 15 first buttons, 1 second button and 1 parked
// button, 17 rows in all.
FamilyRows<AnswerRow> AnswerRows() {
  FamilyRows<AnswerRow> out;
  // Only superman fills the second slot, and from there on the index runs ahead of the game's
  // `place`: index 5 is BtnClickSuperMan, 6 is BtnClickBloon and 7 is BtnClickWitch, though the
  // witch has place 6. The test on `name` leaves out the other games' second slots, which hold
  // just default values.
  for (const LetterGame& g : kLetterGames)
    for (const AnswerRow& b : g.buttons)
      if (b.name) out.emplace_back(b);
  // Added after the games' own buttons so that parked rows do not shift the indices of the others.
  // GameOf returns null for these, because they lie outside kLetterGames.
  for (const AnswerRow& b : kParkedButtons) out.emplace_back(b);
  // An index in this list says nothing reliable about the game; go through GameOf with the address
  // of the row instead.
  return out;
}

// Collects the result panels, whose row type comes from the common games code and not from this
// namespace. The bands of a panel go with the tracker of the same game: superman and witch count
// 24 answers and use k24Answers, the rabbit has bands of its own, and the rest use k12Answers, the
// car included, whose length is 12 although it has 24 slots.
FamilyRows<PanelRow> LetterPanelRows() {
  FamilyRows<PanelRow> out;
  // Takes in both plain panels and those with a `make`: butterfly and parrot share
  // BatchStoppingPanel, and the car has FinalPanel. The row alone tells them apart, so it must be
  // handed on whole.
  for (const LetterGame& g : kLetterGames) out.emplace_back(g.panel);
  // Exit scenes differ between these rows: fishing, superman and witch leave to "MainScene", the
  // others to "MainMenu", which RegisterScenes registers as a hop back to where the game was
  // opened from.
  return out;
}

// Takes an untyped pointer so that one function serves all five row types, and compares addresses,
// never contents. The address of LoaderRows()[3].get() gives the frog game and that of
// AnswerRows()[6].get() gives superman, through its second button. The address of the
// reference_wrapper itself, or of a copied row, gives null even when the contents are equal.
const LetterGame* GameOf(const void* row) {
  // Each member that holds a family row has to be listed in this test. The two button slots are
  // written out one by one, so a larger `buttons` array would be picked up by the loop in
  // AnswerRows but not here, and a new family would need a comparison of its own.
  for (const LetterGame& g : kLetterGames)
    if (row == &g.loader || row == &g.tracker || row == &g.spawner || row == &g.buttons[0] || row == &g.buttons[1] ||
        row == &g.panel)
      return &g;
  // The answer for the parked train button, for a row made elsewhere and for a null pointer, since
  // no member of a table row lies at the null address.
  return nullptr;
}

}  // namespace lumo::letters
