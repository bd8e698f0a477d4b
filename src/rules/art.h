#pragma once
// Arts: the weapon techniques every battle command uses, with power, use
// counts and state infliction over art levels 0-5, and the art table.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/orb.h"
#include "rules/status.h"
#include "shell/main.h"
#include "shell/recordstream.h"
#include "shell/util.h"

namespace vs {

enum ArtTarget : int64 {
  OneEnemy = 0,    // table cell "単"
  AllEnemies = 1,  // table cell "全"
};

constexpr int64 MaxArtLevel = 5;

// One state an art inflicts.
struct Effect {
  int64 PossibilityMin = 0, PossibilityMax = 0;  // chance in percent at levels 0 and 5
  int64 AbnormalityMin = 0, AbnormalityMax = 0;  // degree at levels 0 and 5
  AbnormityType Typ = Poisoned;

  int64 GetPossibility(int64 level) const;
  int64 GetAbnormality(int64 level) const;
};

struct Art {
  int64 Id = 0;  // position in the table; saves and use counts go by it
  std::string Name;
  vs::Arm Arm = Sword;
  ArtTarget Target = OneEnemy;
  int64 CountBase = 0;
  int64 PowerMin = 0, PowerMax = 0;
  bool IsPhysical = false;
  bool CanRetarget = false;
  bool Recoil = false;
  bool Rage = false;
  bool GuardKill = false;
  int64 Accuracy = 0;
  std::vector<vs::Effect> Effect;
  std::vector<vs::Effect> SelfEffect;
  int64 AcquiredLevel = 0;  // weapon rank that teaches it: 1 (D) to 4 (A)
  int64 Level = 0;
  std::string Explanation;
  double HitShakeFactorX = 0, HitShakeFactorY = 0;

  int64 GetPower(int64 level) const;
  // Uses per battle at the user's rank in the art's weapon.
  int64 GetMaxCount(int64 rank) const;
};

inline const rs::RecordType& DescribeRecord(rs::Tag<Effect>) {
  static const rs::RecordType t = rs::Record<Effect>(
      "Effect", rs::Field("PossibilityMin", &Effect::PossibilityMin),
      rs::Field("PossibilityMax", &Effect::PossibilityMax), rs::Field("AbnormalityMin", &Effect::AbnormalityMin),
      rs::Field("AbnormalityMax", &Effect::AbnormalityMax), rs::Field("Typ", &Effect::Typ));
  return t;
}

inline const rs::RecordType& DescribeRecord(rs::Tag<Art>) {
  static const rs::RecordType t = rs::Record<Art>(
      "Art", rs::Field("Id", &Art::Id), rs::Field("Name", &Art::Name), rs::Field("Arm", &Art::Arm),
      rs::Field("Target", &Art::Target), rs::Field("CountBase", &Art::CountBase), rs::Field("PowerMin", &Art::PowerMin),
      rs::Field("PowerMax", &Art::PowerMax), rs::Field("IsPhysical", &Art::IsPhysical),
      rs::Field("CanRetarget", &Art::CanRetarget), rs::Field("Recoil", &Art::Recoil), rs::Field("Rage", &Art::Rage),
      rs::Field("GuardKill", &Art::GuardKill), rs::Field("Accuracy", &Art::Accuracy), rs::Field("Effect", &Art::Effect),
      rs::Field("SelfEffect", &Art::SelfEffect), rs::Field("AcquiredLevel", &Art::AcquiredLevel),
      rs::Field("Level", &Art::Level), rs::Field("Explanation", &Art::Explanation),
      rs::Field("HitShakeFactorX", &Art::HitShakeFactorX), rs::Field("HitShakeFactorY", &Art::HitShakeFactorY));
  return t;
}

// Every art in table order (index = Id).
extern std::vector<Art> ArtList;
// The next art's Id while the table loads.
extern int64 _artID;
// The table row with the id, or null.
const Art* FindArtById(int64 id);

// Loads the built-in art table into ArtList.
MaybeError ArtInit();
// Loads an art table from text; starts ArtList and the id counter afresh.
MaybeError LoadArtTable(std::string_view text);
// One data line of the art table; a zero art with the error on failure.
std::pair<Art, MaybeError> ToArt(std::string_view line);

}  // namespace vs
