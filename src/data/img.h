#pragma once
// The picture registry: every built-in picture under "img/" by name, decoded
// once on first use and kept for the program's life; the named pictures, the
// fixed arrays and lists other screens index, and the battle-pose tables.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/embed.h"
#include "platform/image.h"
#include "shell/main.h"

namespace vs::data {

// A picture's name; its file is "img/" + name + ".png" in the built-in set.
using ImgInfo = std::string;

// The file of a picture name.
std::string ImgPath(std::string_view name);

// The cached picture of the name, decoded and uploaded on first use. A file
// that cannot be opened or decoded logs its error as a plain line and gives the
// empty 0x0 picture (drawing it draws nothing); nothing is cached then.
platform::Image LoadImage(std::string_view name);

// The same, but a failure comes back as an error, with nothing logged or cached
// (so a later call tries again).
std::pair<platform::Image, MaybeError> TryLoadImage(std::string_view name);

// Decodes the picture into memory without uploading or caching it (the window
// icon). A failure is logged and gives a 0x0 picture.
platform::DecodedImage LoadRawImage(std::string_view name);

// The story's picture lookup: the cached picture named k, or the first entry e
// of the lists of ImgList equal to k, "Background_" + k or "Character_" + k
// (all three tried per entry), loaded and cached under e. False, with a plain
// log line, when no list names it.
std::pair<platform::Image, bool> LoadAdventureImage(std::string_view k);

// Puts a picture into the cache under a name (the story's placeholders).
void StoreImage(std::string_view name, platform::Image image);
// True when the cache holds the name.
bool IsImageCached(std::string_view name);

// Decodes the named pictures on worker threads and uploads them here, so a
// scene can warm the cache before it first draws. Names already cached or
// failing to decode are left alone (a later LoadImage reports the failure).
void PreloadImages(std::span<const std::string_view> names, unsigned threads = 0);

// Decodes the named pictures on a worker thread from the moment it is made
// (no window needed: start-up runs it while the window and renderer are
// made); Finish waits and uploads what decoded into the cache, on the calling
// (frame) thread.
class PendingImages {
 public:
  explicit PendingImages(std::vector<std::string> names);
  ~PendingImages();
  PendingImages(const PendingImages&) = delete;
  PendingImages& operator=(const PendingImages&) = delete;
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Test hooks: the source of the files (the built-in set by default) and a
// count of the decodes done, to see what the cache saves.
using ImageFileSource = std::function<std::optional<platform::Bytes>(std::string_view path)>;
void SetImageFileSourceForTests(ImageFileSource source);
void ClearImageCacheForTests();
int ImageDecodeCountForTests();

// Named pictures.
inline constexpr std::string_view ArtName = "BattleUI_ArtName";
inline constexpr std::string_view AttackConfirm = "MapUI_AttackConfirm";
inline constexpr std::string_view BattleCharacterEmpty = "BattleCharacter_Empty";
inline constexpr std::string_view BattleMenu = "BattleUI_Menu";
inline constexpr std::string_view BattlePoint = "Resource_BattlePoint";
inline constexpr std::string_view CarouselL = "UI_CarouselL";
inline constexpr std::string_view CarouselNotSelected = "UI_CarouselNotSelected";
inline constexpr std::string_view CarouselR = "UI_CarouselR";
inline constexpr std::string_view CarouselSelected = "UI_CarouselSelected";
inline constexpr std::string_view ConfigBackground = "UI_ConfigBackground";
inline constexpr std::string_view CursorLeft = "UI_CursorLeft";
inline constexpr std::string_view CursorRight = "UI_CursorRight";
inline constexpr std::string_view DefendConfirm = "MapUI_DefendConfirm";
inline constexpr std::string_view Destination = "MapTip_Destination";
inline constexpr std::string_view Edge = "MapTip_Edge";
inline constexpr std::string_view EnemyPhaseTelopImage = "Telop_EnemyPhase";
inline constexpr std::string_view GameOver = "Telop_GameOver";
inline constexpr std::string_view GaugeBack = "BattleUI_GaugeBack";
inline constexpr std::string_view GaugeField = "BattleUI_GaugeField";
inline constexpr std::string_view GaugeFieldActor = "BattleUI_GaugeFieldActor";
inline constexpr std::string_view GaugeFieldFrame = "BattleUI_GaugeFieldFrame";
inline constexpr std::string_view GaugeFrame = "BattleUI_GaugeFrame";
inline constexpr std::string_view GoalVertex = "MapTip_VertexGoal";
inline constexpr std::string_view Gold = "Resource_Gold";
inline constexpr std::string_view HealEffect = "MapEffect_Heal";
inline constexpr std::string_view HighSpeedOn = "MapUI_HighSpeed";
inline constexpr std::string_view LeftBalloon = "AdventureUI_BalloonLeft";
inline constexpr std::string_view LoadBackground = "UI_LoadBackground";
inline constexpr std::string_view MissPopup = "BattlePopUp_Miss";
inline constexpr std::string_view MissionComplete = "Telop_MissionComplete";
inline constexpr std::string_view MissionResultBackground = "UI_MissionResultBackground";
inline constexpr std::string_view MissionStart = "Telop_MissionStart";
inline constexpr std::string_view MonsterChoice = "UI_MonsterChoice";
inline constexpr std::string_view Narration = "AdventureUI_Narration";
inline constexpr std::string_view OrbSelectWindow = "UI_OrbSelectWindow";
inline constexpr std::string_view OtherPhaseTelopImage = "Telop_OtherPhase";
inline constexpr std::string_view PartyEdit = "UI_PartyEdit";
inline constexpr std::string_view PartyMenu = "MapUI_PartyMenu";
inline constexpr std::string_view PartyStatus = "MapUI_PartyStatus";
inline constexpr std::string_view PlayerPhaseTelopImage = "Telop_PlayerPhase";
inline constexpr std::string_view PopUpWindow = "UI_PopUpWindow";
inline constexpr std::string_view Preparation = "MapUI_Preparation";
inline constexpr std::string_view ReserverName = "StatusBox_Reserve";
inline constexpr std::string_view RightBalloon = "AdventureUI_BalloonRight";
inline constexpr std::string_view RouteCursor = "MapTip_RouteCursor";
inline constexpr std::string_view SaveBackground = "UI_SaveBackground";
inline constexpr std::string_view ScrollDown = "UI_ScrollDown";
inline constexpr std::string_view ScrollUp = "UI_ScrollUp";
inline constexpr std::string_view SkillNameEnemy = "BattleUI_SkillNameEnemy";
inline constexpr std::string_view SkillNameFriend = "BattleUI_SkillNameFriend";
inline constexpr std::string_view StartingVertex = "MapTip_VertexStart";
inline constexpr std::string_view StatusBackground = "UI_StatusBackground";
inline constexpr std::string_view StrongVertex = "MapTip_VertexStrong";
inline constexpr std::string_view TargetCursor = "BattleUI_TargetCursor";
inline constexpr std::string_view TelopBack = "Telop_WhiteBack";
inline constexpr std::string_view TitleBack = "Title_Background";
inline constexpr std::string_view TitleLogo = "Title_Logo";
inline constexpr std::string_view Vertex = "MapTip_Vertex";

// Every named picture above, in this order (for checks over the whole set).
extern const std::array<std::string_view, 58> NamedImages;

// Fixed arrays, indexed by the enumeration their comment names.
// By OrbType: class orb, skill orb, empty slot.
inline constexpr std::array<std::string_view, 3> OrbIcon = {"Orb_Class", "Orb_Skill", "Orb_EmptySlot"};
// Enemy, enemy boss, third force, third-force boss.
inline constexpr std::array<std::string_view, 4> EnemyPartyTips = {"MapTip_Enemy", "MapTip_EnemyBoss", "MapTip_Other",
                                                                   "MapTip_OtherBoss"};
// By a player party's number in its camp.
inline constexpr std::array<std::string_view, 4> PlayerPartyTips = {"MapTip_Player1", "MapTip_Player2",
                                                                    "MapTip_Player3", "MapTip_Player4"};
// By TitleSceneChoice: the menu with that entry highlighted.
inline constexpr std::array<std::string_view, 5> TitleMenu = {"Title_Command0", "Title_Command1", "Title_Command2",
                                                              "Title_Command3", "Title_Command4"};
// By AbnormityType.
inline constexpr std::array<std::string_view, 7> AbnormityPopup = {
    "BattlePopUp_Poisoned", "BattlePopUp_Paralyzed", "BattlePopUp_Blinded", "BattlePopUp_Cursed",
    "BattlePopUp_Stunned",  "BattlePopUp_Shocked",   "BattlePopUp_Sealed"};
// By digit.
inline constexpr std::array<std::string_view, 10> DamagePopup = {
    "BattlePopUp_Damage0", "BattlePopUp_Damage1", "BattlePopUp_Damage2", "BattlePopUp_Damage3",
    "BattlePopUp_Damage4", "BattlePopUp_Damage5", "BattlePopUp_Damage6", "BattlePopUp_Damage7",
    "BattlePopUp_Damage8", "BattlePopUp_Damage9"};
// By AbnormityType, then the seal by its level 0 to 5 (entry 7 + level).
inline constexpr std::array<std::string_view, 13> AbnormityIcon = {
    "Abnormity_Poisoned", "Abnormity_Paralyzed", "Abnormity_Blinded", "Abnormity_Cursed", "Abnormity_Stunned",
    "Abnormity_Shocked",  "Abnormity_Sealed",    "Abnormity_Sealed0", "Abnormity_Sealed1", "Abnormity_Sealed2",
    "Abnormity_Sealed3",  "Abnormity_Sealed4",   "Abnormity_Sealed5"};
// By Arm.
inline constexpr std::array<std::string_view, 13> ArmIcon = {
    "Arm_Sword",    "Arm_Axe",      "Arm_Spear", "Arm_Bow",  "Arm_Incantation", "Arm_Alchemy", "Arm_Mucus",
    "Arm_Tentacle", "Arm_Occult",   "Arm_Whip",  "Arm_Fire", "Arm_Tusk",        "Arm_Halberd"};
// By ClassType.
inline constexpr std::array<std::string_view, 14> ClassIcon = {
    "Class_Hero",  "Class_Fighter",   "Class_Soldier",  "Class_Guard",         "Class_Hunter",
    "Class_Assassin", "Class_Mage",   "Class_Alchemist", "Class_Slime",        "Class_SquidMan",
    "Class_LizardSherman", "Class_CandleLady", "Class_KillerRabbit", "Class_Mordex"};

// Lists.
// By chapter number - 1: seven map grounds, then the first for the rest.
inline constexpr std::array<std::string_view, 20> MapBackground = {
    "Background_Map01", "Background_Map02", "Background_Map03", "Background_Map04", "Background_Map05",
    "Background_Map06", "Background_Map07", "Background_Map01", "Background_Map01", "Background_Map01",
    "Background_Map01", "Background_Map01", "Background_Map01", "Background_Map01", "Background_Map01",
    "Background_Map01", "Background_Map01", "Background_Map01", "Background_Map01", "Background_Map01"};
inline constexpr std::array<std::string_view, 2> BattleBackground = {"Background_BattleForest",
                                                                     "Background_BattleFort"};
// Entry 0 is the blank plate; then the 27 characters and 5 monster classes.
inline constexpr std::array<std::string_view, 33> StatusBox = {
    "StatusBox_Blank",    "StatusBox_Dean",     "StatusBox_Ted",       "StatusBox_Sidney",       "StatusBox_Luce",
    "StatusBox_Ernest",   "StatusBox_Claude",   "StatusBox_Keith",     "StatusBox_Adam",         "StatusBox_David",
    "StatusBox_Robert",   "StatusBox_Viola",    "StatusBox_Sarah",     "StatusBox_Stella",       "StatusBox_Valerie",
    "StatusBox_Gilbert",  "StatusBox_Miles",    "StatusBox_Harrison",  "StatusBox_Mabel",        "StatusBox_Kitty",
    "StatusBox_Garcia",   "StatusBox_Ludger",   "StatusBox_Scarlet",   "StatusBox_Annie",        "StatusBox_Schwein",
    "StatusBox_Regulus",  "StatusBox_Dolk",     "StatusBox_Maxim",     "StatusBox_Slime",        "StatusBox_SquidMan",
    "StatusBox_LizardSherman", "StatusBox_CandleLady", "StatusBox_KillerRabbit"};
inline constexpr std::array<std::string_view, 32> StatusCharacter = {
    "StatusCharacter_Dean",     "StatusCharacter_Ted",      "StatusCharacter_Sidney",
    "StatusCharacter_Luce",     "StatusCharacter_Ernest",   "StatusCharacter_Claude",
    "StatusCharacter_Keith",    "StatusCharacter_Adam",     "StatusCharacter_David",
    "StatusCharacter_Robert",   "StatusCharacter_Viola",    "StatusCharacter_Sarah",
    "StatusCharacter_Stella",   "StatusCharacter_Valerie",  "StatusCharacter_Gilbert",
    "StatusCharacter_Miles",    "StatusCharacter_Harrison", "StatusCharacter_Mabel",
    "StatusCharacter_Kitty",    "StatusCharacter_Garcia",   "StatusCharacter_Ludger",
    "StatusCharacter_Scarlet",  "StatusCharacter_Annie",    "StatusCharacter_Schwein",
    "StatusCharacter_Regulus",  "StatusCharacter_Dolk",     "StatusCharacter_Maxim",
    "StatusCharacter_Slime",    "StatusCharacter_SquidMan", "StatusCharacter_LizardSherman",
    "StatusCharacter_CandleLady", "StatusCharacter_KillerRabbit"};
inline constexpr std::array<std::string_view, 16> Tips = {
    "Tips_00", "Tips_01", "Tips_02", "Tips_03", "Tips_04", "Tips_05", "Tips_06", "Tips_07",
    "Tips_08", "Tips_09", "Tips_10", "Tips_11", "Tips_12", "Tips_13", "Tips_14", "Tips_15"};

// The 22 lists the story's picture lookup searches, in order: the story
// backgrounds, the map grounds, then one list of portraits per person.
extern const std::array<std::span<const std::string_view>, 22> ImgList;

// Battle poses by a unit's display name (a character name or a class text).
// Names may have no file: the battle sprites ask with TryLoadImage and fall back.
constexpr int ArmKinds = 13;
constexpr int AttackFrames = 3;
using AttackImageNames = std::array<std::array<ImgInfo, AttackFrames>, ArmKinds>;  // by Arm, then frame
extern const std::map<std::string, ImgInfo, std::less<>> BattleCharacterStand;
extern const std::map<std::string, ImgInfo, std::less<>> BattleCharacterDefend;
extern const std::map<std::string, AttackImageNames, std::less<>> BattleCharacterAttack;

}  // namespace vs::data
