/*
 * Gives compile-time names to the strings that index the preference store, followed by the default
 * values for some of them. A scene writes under a key and a later one reads the same key, so both
 * sides have to use the same constant and the same value type. Changing a string here makes
 * existing stored values unreachable, while renaming a constant does not touch stored data.
 */
#pragma once
// The preference keys through which scenes hand data to each other. Keys are
// case-sensitive and spelled exactly as the stored data expects; use these
// names instead of literals so a typo cannot create a second key.
namespace lumo::keys {

// Player, navigation and device
inline constexpr const char* PlayerIDLumd = "PlayerIDLumd";
// LetterKeyed appends this value to an address exactly as stored, so it must already be in the
// form the address needs.
inline constexpr const char* LinkLettre = "LinkLettre";
inline constexpr const char* LettreHeader = "LettreHeader";
inline constexpr const char* LettreInt = "LettreInt";
// The constant is capitalised but the stored key is not. Several keys below differ from their
// constants in the same way, so copy the string, not the name, when looking at stored data.
inline constexpr const char* Rest = "rest";
inline constexpr const char* PreviousSceneName = "PreviousSceneName";
inline constexpr const char* SceneVideo = "SceneVideo";
inline constexpr const char* ArticleLink = "ArticleLink";
inline constexpr const char* Androidversion = "Androidversion";
inline constexpr const char* DeviceId = "DeviceId";
inline constexpr const char* Mail = "mail";
inline constexpr const char* Level = "Level";

// Content hand-off of the letter games
inline constexpr const char* StudentID = "studentID";
// StoreReportIdentity writes this together with StudentID, both as strings, so read them as
// strings.
inline constexpr const char* GameCode = "gameCode";
inline constexpr const char* Data0 = "data0";
inline constexpr const char* TrueLettres = "TrueLettres";
inline constexpr const char* AllLettres = "AllLettres";
inline constexpr const char* Speed = "Speed";
inline constexpr const char* Question = "Question";
inline constexpr const char* ThisLettre = "thisLettre";
inline constexpr const char* OtherLettre = "otherLettre";
inline constexpr const char* Row1 = "Row1";
inline constexpr const char* Row2 = "Row2";
inline constexpr const char* Row3 = "Row3";
// A separate entry from Speed; writing one leaves the other as it was.
inline constexpr const char* SpeedGame = "SpeedGame";
inline constexpr const char* MusicPathpath = "MusicPathpath";
inline constexpr const char* Imagepath = "Imagepath";

// Picture games
inline constexpr const char* UrlPhoto = "UrlPhoto";
inline constexpr const char* Word = "Word";
inline constexpr const char* WordSound = "WordSound";
inline constexpr const char* Backcard = "Backcard";
inline constexpr const char* MusicUrl = "MusicUrl";
inline constexpr const char* SaveCardurl = "SaveCardurl";
inline constexpr const char* Urlsave = "urlsave";
inline constexpr const char* Drawurl = "drawurl";
inline constexpr const char* NbrDrawing = "NbrDrawing";
inline constexpr const char* DifferenceImageUrl = "differenceImageUrl";
inline constexpr const char* DrawingImageUrl = "drawingImageUrl";
inline constexpr const char* CurrentDifferentImage = "currentDifferentImage";
// The letter order in "Iamge" is part of the stored key, here and in the next one. Respelling the
// string would point to a different entry.
inline constexpr const char* Iamge1Difference = "Iamge1Difference";
inline constexpr const char* Iamge2Difference = "Iamge2Difference";
inline constexpr const char* CoordinateDifferenceGame = "coordinateDifferenceGame";

// Stories, videos and articles
inline constexpr const char* Storisdar = "Storisdar";
inline constexpr const char* TextureUrl = "TextureUrl";
inline constexpr const char* Times = "Times";
inline constexpr const char* Pgs = "pgs";
inline constexpr const char* UrlStoryName = "urlStoryName";
inline constexpr const char* SendData = "SendData";
inline constexpr const char* CurrentVersionStory = "currentVersionStory";
// Not a complete key: a folder named "abc" gives "currentVersionabc". A folder named "Story" would
// give the same key as CurrentVersionStory. One operand of the + must be a std::string, since two
// character pointers cannot be added.
inline constexpr const char* CurrentVersionPrefix = "currentVersion";  // + folder name
inline constexpr const char* VideoID = "VideoID";
inline constexpr const char* VideoTitle = "VideoTitle";
inline constexpr const char* Streaming = "Streaming";
// Independent of Streaming, despite sharing its beginning.
inline constexpr const char* Streaming1 = "Streaming1";
inline constexpr const char* VideoPath = "VideoPath";

// Sound
inline constexpr const char* Backkvol = "Backkvol";
inline constexpr const char* AudioVolume = "AudioVolume";
// Differs from Backkvol by a single k, yet names its own entry. Check which of the two a reader
// uses before changing either.
inline constexpr const char* Backvol = "Backvol";
// The last music volume above 0: what un-muting brings back, also after a restart.
inline constexpr const char* LastAudioVolume = "LastAudioVolume";

// Services
inline constexpr const char* Adsnbr = "Adsnbr";
// The trailing f makes this a different entry from Adsnbr.
inline constexpr const char* Adsnbrf = "Adsnbrf";
inline constexpr const char* Sendreveiw = "Sendreveiw";
inline constexpr const char* Reviewanim = "reviewanim";
inline constexpr const char* ActiveSettings = "ActiveSettings";
inline constexpr const char* PPolices = "PPolices";

// Game-private keys
inline constexpr const char* SetTimer = "SetTimer";
inline constexpr const char* FinalPanel = "finalPanel";
inline constexpr const char* Activvk = "Activvk";
inline constexpr const char* GameConfig = "GameConfig";
inline constexpr const char* SnakeGameBestScore = "SnakeGameBestScore";
inline constexpr const char* GoodScoreJumperGame = "GoodScoreJumperGame";
inline constexpr const char* Starttimejumper = "starttimejumper";
inline constexpr const char* Delaytimejumper = "delaytimejumper";
inline constexpr const char* FXSoundVolume = "FXSoundVolume";
// The text ends in a hyphen and the number follows directly. It has three digits, as D3 produces:
// D3(2) completes the key with "002".
inline constexpr const char* PuzzleJingleUrlPrefix = "ImageUrlUrlGetjsonPazzleGameB003-";  // + "001".."003"

// Read-site defaults the store's readers must agree on
inline constexpr float kBackkvolDefault = 0.1f;
// Three times the default for Backkvol, so the two cannot stand in for each other. A reader with a
// default of its own would report another volume until a value is stored.
inline constexpr float kAudioVolumeMusicDefault = 0.3f;
inline constexpr int kSpeedGameDefault = 3;
// Gives readers a scene name, not an empty string, while no previous scene is stored.
inline constexpr const char* kPreviousSceneNameDefault = "Main";

}  // namespace lumo::keys
