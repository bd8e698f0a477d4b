#pragma once
// Sound effects and music: the named sound tables, effects fired by name, one
// looping music track with an intro, and the volumes from the settings.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace vs {

// A built-in sound: "data/audio/" + FileName + ".ogg". Loop points count
// output frames at 44,100 Hz; effects have 0 and 0.
struct SoundInfo {
  std::string_view FileName;
  int Volume = 0;  // percent of the channel volume
  std::int64_t LoopStart = 0;
  std::int64_t LoopLength = 0;
  friend bool operator==(const SoundInfo&, const SoundInfo&) = default;
};

inline constexpr SoundInfo SeChangeChoice{"Cursor2", 70};
inline constexpr SoundInfo SeUnable{"Cansel1", 50};
inline constexpr SoundInfo SeEnter{"Button2", 80};
inline constexpr SoundInfo SeEnterBig{"Crash1", 35};
inline constexpr SoundInfo SeChapter{"Presentation", 40};
inline constexpr SoundInfo SeCancel{"Button8", 15};
inline constexpr SoundInfo SeProgressMessage{"Cursor1", 45};
inline constexpr SoundInfo SeDialogue{"Button1", 40};
inline constexpr SoundInfo SeSlider{"Cursor4", 60};
inline constexpr SoundInfo SeDelete{"Button9", 40};
inline constexpr SoundInfo SeSortie{"Button4", 50};
inline constexpr SoundInfo SeOrbSet{"Monitor1", 60};
inline constexpr SoundInfo SeOrbReset{"Warp", 40};
inline constexpr SoundInfo SeLevelUP{"Button3", 45};
inline constexpr SoundInfo SeMemberReplaceSelect{"Button6", 70};
inline constexpr SoundInfo SeMemberReplace{"Button5", 60};
inline constexpr SoundInfo SeSelectSpace{"Cursor3", 50};
inline constexpr SoundInfo SeEnterSpace{"Footstep", 60};
inline constexpr SoundInfo SeWillStartBattle{"Sword1", 35};
inline constexpr SoundInfo SeStartBattle{"Sword2", 35};
inline constexpr SoundInfo SeAttackSword{"Slash1", 50};
inline constexpr SoundInfo SeAttackAxe{"Strike1", 20};
inline constexpr SoundInfo SeAttackSpear{"Harpoon1", 40};
inline constexpr SoundInfo SeAttackBow{"Slash3", 50};
inline constexpr SoundInfo SeAttackIncantation{"Flame1", 60};
inline constexpr SoundInfo SeAttackIncantation2{"Thunder1", 30};
inline constexpr SoundInfo SeAttackAlchemy{"Speedup", 80};
inline constexpr SoundInfo SeAttackMucus{"Tentacle1", 60};
inline constexpr SoundInfo SeAttackTentacle{"Jump1", 60};
inline constexpr SoundInfo SeAttackOccult{"Gravity1", 60};
inline constexpr SoundInfo SeAttackWhip{"Whip1", 70};
inline constexpr SoundInfo SeAttackFire{"Meteor", 100};
inline constexpr SoundInfo SeAttackTusk{"Tusk", 100};
inline constexpr SoundInfo SeAttackHalberd{"Strike1", 30};
inline constexpr SoundInfo SeDeath{"Collapse", 40};
inline constexpr SoundInfo SeMiss{"Punch1", 35};
inline constexpr SoundInfo SeMissionComplete{"MissionComplete", 40};
inline constexpr SoundInfo SePhaseStart{"PhaseStart", 40};

// Every effect, in the order the story's name lookup searches.
inline constexpr std::array<SoundInfo, 39> SeList{
    SeChangeChoice, SeUnable, SeEnter, SeEnterBig, SeChapter, SeCancel, SeProgressMessage,
    SoundInfo{"Warning", 45}, SeDialogue, SeSlider, SeDelete, SeSortie, SeOrbSet, SeOrbReset,
    SeLevelUP, SeMemberReplaceSelect, SeMemberReplace, SeSelectSpace, SeEnterSpace, SeWillStartBattle,
    SeStartBattle, SeAttackSword, SeAttackAxe, SeAttackSpear, SeAttackBow, SeAttackIncantation,
    SeAttackIncantation2, SeAttackAlchemy, SeAttackMucus, SeAttackTentacle, SeAttackOccult,
    SeAttackWhip, SeAttackFire, SeAttackTusk, SeAttackHalberd, SeDeath, SeMiss, SeMissionComplete,
    SePhaseStart,
};

// The music, in table order.
inline constexpr std::array<SoundInfo, 17> BgmList{
    SoundInfo{"SilentAvalon", 50, 875922, 7883346},    SoundInfo{"WanderersCity", 50, 359706, 4498204},
    SoundInfo{"MainTheme03", 30, 277724, 4762827},     SoundInfo{"WildRoad", 50, 322394, 2508060},
    SoundInfo{"DeadlySins", 55, 506077, 3486357},      SoundInfo{"MystyValley", 50, 210931, 5040453},
    SoundInfo{"EverlastingSnow", 55, 551345, 4961249}, SoundInfo{"AncientCry", 55, 1025060, 3430503},
    SoundInfo{"Conflict", 50, 274475, 3704134},        SoundInfo{"Ariadne", 55, 284178, 3764854},
    SoundInfo{"Battle05", 50, 282624, 3704414},        SoundInfo{"Memoria", 55, 273540, 2540162},
    SoundInfo{"IntegralOne", 50, 928776, 3382492},     SoundInfo{"BloodyCrescent", 50, 234449, 4601791},
    SoundInfo{"Reminiscence", 50, 875910, 4016352},    SoundInfo{"TeaTime", 50, 235204, 4233572},
    SoundInfo{"ForgottenPlace", 50, 410669, 4109960},
};

inline constexpr SoundInfo BgmTitle = BgmList[0];

// The audio output and the music player on it.
class AudioPlayer {
 public:
  std::shared_ptr<platform::AudioContext> audioContext;
  std::shared_ptr<platform::Player> bgmPlayer;  // none until the first track
};

std::shared_ptr<AudioPlayer> NewAudioPlayer(std::shared_ptr<platform::AudioContext> context);

// Opens the sound device at AudioSampleRate. Without one the game runs
// silent; either way at most one log line says so.
std::shared_ptr<AudioPlayer> OpenAudioPlayer();

// Stops pending delayed effects and closes the output of g.audioPlayer; no
// sound is started on it afterwards.
void CloseAudio();

// The FileName of the track last started; empty when none.
extern std::string NowPlaying;

void PlaySE(const SoundInfo& src);
void PlaySEbyName(std::string_view seName);
// Plays after delay milliseconds on a short task of its own; the caller returns at once.
void PlaySEdelay(const SoundInfo& src, int delay);
void ChangeBgm(const SoundInfo& next);
void ChangeBgmbyName(std::string_view bgmName);
void ChangeBgmVolume(std::int64_t cur, std::int64_t next);
// Sets the effect volume of the settings; delayed effects read it on their
// own threads, so it is written atomically.
void SetSeVolume(std::int64_t volume);
void StopBgm();
void PauseBgm();

// The attack sound of an art, by the art's name; the empty sound for a name
// in no row.
SoundInfo SearchSeByArtName(std::string_view artName);

// The built-in path of a sound.
std::string SoundPath(const SoundInfo& s);

// Where sounds get their bytes: the built-in files unless a test puts its own
// lookup in between (nullptr: the built-in files again).
using SoundSource = std::optional<platform::Bytes> (*)(std::string_view path);
void SetSoundSourceForTesting(SoundSource source);

}  // namespace vs
