/*
 * Loads pictures by name into a process-wide cache. A name maps to img/<name>.png, and the bytes
 * come from a replaceable test source or from the embedded files. The bytes are decoded as PNG and
 * turned into a platform::Image kept under the name. LoadImage logs failures and returns an empty
 * picture; TryLoadImage returns the error instead. PendingImages decodes a list on a background
 * thread, and Finish turns the results into pictures on the caller's thread. PreloadImages spreads
 * decoding over worker threads while the calling thread uploads. The file also builds the name
 * tables LoadAdventureImage searches and the battle pose name maps built from PoseRows.
 */
#include "data/img.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/png.h"
#include "shell/logger.h"

namespace vs::data {

namespace {

struct NameHash {
  using is_transparent = void;
  // A transparent hash, together with std::equal_to<>, lets find and contains take a string_view
  // without building a std::string.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The cache: never emptied while the program runs.
std::unordered_map<std::string, platform::Image, NameHash, std::equal_to<>>& ImgMap() {
  // Allocated once and never freed, so the map is never destroyed, even while other static objects
  // are torn down at exit.
  static auto* m = new std::unordered_map<std::string, platform::Image, NameHash, std::equal_to<>>;
  return *m;
}

ImageFileSource& FileSource() {
  static ImageFileSource s;
  return s;
}

std::atomic<int> decodeCount{0};

std::optional<platform::Bytes> OpenFile(std::string_view path) {
  // An empty source means the embedded files are used.
  if (const auto& s = FileSource()) return s(path);
  return platform::OpenEmbedded(path);
}

// Opens and decodes one picture; the error text is what the log shows.
std::optional<platform::DecodedImage> Decode(std::string_view name, bool premultiply, std::string& error) {
  const std::string path = ImgPath(name);
  auto bytes = OpenFile(path);
  if (!bytes) {
    error = "open " + path + ": file does not exist";
    return std::nullopt;
  }
  std::string why;
  auto decoded = platform::DecodePNG(*bytes, premultiply, &why);
  // This counts every attempt that got bytes, successful or not. A missing file is not counted.
  decodeCount.fetch_add(1, std::memory_order_relaxed);
  if (!decoded) {
    // A decoder that gives no reason reports invalid format.
    error = "png: " + path + ": " + (why.empty() ? std::string("invalid format") : why);
    return std::nullopt;
  }
  return decoded;
}

// An empty picture from a nonempty decode counts as a failure and is not cached. A zero-size
// decode gives an empty picture, which is cached.
std::pair<platform::Image, MaybeError> Upload(std::string_view name, const platform::DecodedImage& decoded) {
  platform::Image img = platform::Image::FromDecoded(decoded);
  if (img.IsEmpty() && decoded.width > 0 && decoded.height > 0) {
    return {platform::Image(), GameError{"cannot upload " + ImgPath(name)}};
  }
  ImgMap().insert_or_assign(std::string(name), img);
  return {img, std::nullopt};
}

// The cache is checked first. Failures are not cached, so a missing file is opened again, and
// logged again, on every call.
std::pair<platform::Image, MaybeError> Load(std::string_view name) {
  auto& cache = ImgMap();
  if (auto it = cache.find(name); it != cache.end()) return {it->second, std::nullopt};
  std::string error;
  auto decoded = Decode(name, true, error);
  if (!decoded) return {platform::Image(), GameError{error}};
  return Upload(name, *decoded);
}

}  // namespace

// Example: Gold gives img/Gold.png.
std::string ImgPath(std::string_view name) { return "img/" + std::string(name) + ".png"; }

platform::Image LoadImage(std::string_view name) {
  auto [img, err] = Load(name);
  if (err) LogPlain(err->text);
  return img;
}

std::pair<platform::Image, MaybeError> TryLoadImage(std::string_view name) { return Load(name); }

// The worker keeps a raw pointer to State. State lives on the heap, so its address does not depend
// on where the PendingImages object lives.
struct PendingImages::State {
  std::vector<std::string> names;
  std::vector<std::optional<platform::DecodedImage>> decoded;
  std::thread worker;
};

// The worker writes decoded[i] without a lock. Those slots are read only after the join in Finish
// or in the destructor. A failed decode leaves its slot empty without logging.
PendingImages::PendingImages(std::vector<std::string> names) : state_(std::make_unique<State>()) {
  state_->names = std::move(names);
  state_->decoded.resize(state_->names.size());
  State* st = state_.get();
  state_->worker = std::thread([st] {
    for (std::size_t i = 0; i < st->names.size(); ++i) {
      std::string error;
      st->decoded[i] = Decode(st->names[i], true, error);  // a failure is reported by a later LoadImage
    }
  });
}

// Joining here keeps the worker from outliving State. Decoded pictures that were never finished
// are dropped.
PendingImages::~PendingImages() {
  if (state_->worker.joinable()) state_->worker.join();
}

// Joins first, then makes the pictures on the calling thread. Names cached in the meantime are
// skipped. Each slot is emptied after use, so a second call adds nothing. A failed upload is
// dropped without logging.
void PendingImages::Finish() {
  if (state_->worker.joinable()) state_->worker.join();
  for (std::size_t i = 0; i < state_->names.size(); ++i) {
    auto& d = state_->decoded[i];
    if (!d || IsImageCached(state_->names[i])) continue;
    platform::Image img = platform::Image::FromDecoded(*d);
    if (!img.IsEmpty()) StoreImage(state_->names[i], std::move(img));
    d.reset();
  }
}

// Decoded without premultiplying and never cached. On failure, the error is logged and an empty
// DecodedImage is returned.
platform::DecodedImage LoadRawImage(std::string_view name) {
  std::string error;
  auto decoded = Decode(name, false, error);
  if (!decoded) {
    LogPlain(error);
    return platform::DecodedImage{};
  }
  return std::move(*decoded);
}

// The cache is checked under k itself, which also finds GetImage placeholders. After that, ImgList
// is searched in order for k, Background_k or Character_k, and the first match is loaded under
// that full name. For example, Dean0 loads Character_Dean0, so a later Dean0 call misses the
// cache, searches again and then hits the cache inside LoadImage. True means the name is listed,
// even if its picture failed to load.
std::pair<platform::Image, bool> LoadAdventureImage(std::string_view k) {
  auto& cache = ImgMap();
  if (auto it = cache.find(k); it != cache.end()) return {it->second, true};
  const std::string bg = "Background_" + std::string(k), ch = "Character_" + std::string(k);
  for (const auto& list : ImgList) {
    for (std::string_view e : list) {
      if (e != k && e != bg && e != ch) continue;
      return {LoadImage(e), true};
    }
  }
  LogPlain(Sprintf("%sという画像は存在しない\n", std::string(k)));
  return {platform::Image(), false};
}

// An existing entry under the name is replaced.
void StoreImage(std::string_view name, platform::Image image) {
  ImgMap().insert_or_assign(std::string(name), std::move(image));
}

bool IsImageCached(std::string_view name) { return ImgMap().contains(name); }

// Cached names and duplicates are dropped first. threads = 0 means the hardware count (at least
// 1), and the count is capped at the number of pictures: 3 names with 8 threads gives 3. Failures
// are not logged here, so a later LoadImage retries and logs them.
void PreloadImages(std::span<const std::string_view> names, unsigned threads) {
  std::vector<std::string_view> todo;
  for (auto n : names) {
    if (!IsImageCached(n) && std::find(todo.begin(), todo.end(), n) == todo.end()) todo.push_back(n);
  }
  if (todo.empty()) return;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(todo.size()));
  // With one thread, each picture is decoded and uploaded in turn on this thread.
  if (threads == 1) {
    for (auto n : todo) {
      std::string error;
      if (auto d = Decode(n, true, error)) Upload(n, *d);
    }
    return;
  }
  // Workers decode; this thread uploads each picture as soon as it is ready, so
  // uploads overlap decoding and few decoded pictures wait in memory.
  std::vector<std::optional<platform::DecodedImage>> decoded(todo.size());
  std::deque<std::size_t> ready;
  std::mutex mu;
  std::condition_variable cv;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic next++ gives each index to exactly one worker. A worker stops once its index
    // passes the end.
    for (std::size_t i = next++; i < todo.size(); i = next++) {
      std::string error;
      auto d = Decode(todo[i], true, error);
      // The lock is taken only after decoding, so decodes run in parallel.
      std::lock_guard<std::mutex> lock(mu);
      decoded[i] = std::move(d);
      ready.push_back(i);
      cv.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::size_t done = 0; done < todo.size(); ++done) {
    std::optional<platform::DecodedImage> d;
    std::size_t i;
    {
      std::unique_lock<std::mutex> lock(mu);
      cv.wait(lock, [&] { return !ready.empty(); });
      i = ready.front();
      ready.pop_front();
      d = std::move(decoded[i]);
    }
    // Textures are made on this thread only.
    if (d) Upload(todo[i], *d);
  }
  // By now every index has been consumed, so each worker has left its loop.
  for (auto& t : pool) t.join();
}

void SetImageFileSourceForTests(ImageFileSource source) { FileSource() = std::move(source); }
void ClearImageCacheForTests() { ImgMap().clear(); }
int ImageDecodeCountForTests() { return decodeCount.load(); }

const std::array<std::string_view, 58> NamedImages = {
    ArtName,        AttackConfirm,       BattleCharacterEmpty,   BattleMenu,          BattlePoint,
    CarouselL,      CarouselNotSelected, CarouselR,              CarouselSelected,    ConfigBackground,
    CursorLeft,     CursorRight,         DefendConfirm,          Destination,         Edge,
    EnemyPhaseTelopImage, GameOver,      GaugeBack,              GaugeField,          GaugeFieldActor,
    GaugeFieldFrame, GaugeFrame,         GoalVertex,             Gold,                HealEffect,
    HighSpeedOn,    LeftBalloon,         LoadBackground,         MissPopup,           MissionComplete,
    MissionResultBackground, MissionStart, MonsterChoice,        Narration,           OrbSelectWindow,
    OtherPhaseTelopImage, PartyEdit,     PartyMenu,              PartyStatus,         PlayerPhaseTelopImage,
    PopUpWindow,    Preparation,         ReserverName,           RightBalloon,        RouteCursor,
    SaveBackground, ScrollDown,          ScrollUp,               SkillNameEnemy,      SkillNameFriend,
    StartingVertex, StatusBackground,    StrongVertex,           TargetCursor,        TelopBack,
    TitleBack,      TitleLogo,           Vertex};

namespace {

constexpr std::string_view storyBackgrounds[] = {"Background_Village",      "Background_Forest",
                                                 "Background_VillageNight", "Background_Road",
                                                 "Background_Camp",         "Background_Fort",
                                                 "Background_FortNight"};
constexpr std::string_view dean[] = {"Character_Dean0", "Character_Dean1", "Character_Dean2",
                                     "Character_Dean3", "Character_Dean4", "Character_Dean5",
                                     "Character_Dean6", "Character_Dean7", "Character_Dean8"};
constexpr std::string_view ted[] = {"Character_Ted0", "Character_Ted1", "Character_Ted2", "Character_Ted3",
                                    "Character_Ted4"};
constexpr std::string_view sidney[] = {"Character_Sidney0", "Character_Sidney1", "Character_Sidney2",
                                       "Character_Sidney3", "Character_Sidney4", "Character_Sidney5",
                                       "Character_Sidney6", "Character_Sidney7", "Character_Sidney8"};
constexpr std::string_view ren[] = {"Character_Ren0", "Character_Ren1", "Character_Ren2",
                                    "Character_Ren3", "Character_Ren4", "Character_Ren5"};
constexpr std::string_view luce[] = {"Character_Luce0", "Character_Luce1", "Character_Luce2", "Character_Luce3",
                                     "Character_Luce4"};
constexpr std::string_view ernest[] = {"Character_Ernest0", "Character_Ernest1", "Character_Ernest2",
                                       "Character_Ernest3"};
constexpr std::string_view claude[] = {"Character_Claude0", "Character_Claude1", "Character_Claude2",
                                       "Character_Claude3"};
constexpr std::string_view keith[] = {"Character_Keith0", "Character_Keith1", "Character_Keith2"};
constexpr std::string_view adam[] = {"Character_Adam0", "Character_Adam1", "Character_Adam2", "Character_Adam3"};
constexpr std::string_view david[] = {"Character_David0", "Character_David1", "Character_David2"};
constexpr std::string_view robert[] = {"Character_Robert0", "Character_Robert1", "Character_Robert2",
                                       "Character_Robert3", "Character_Robert4", "Character_Robert5"};
constexpr std::string_view cornelius[] = {"Character_Cornelius0", "Character_Cornelius1", "Character_Cornelius2",
                                          "Character_Cornelius3"};
constexpr std::string_view viola[] = {"Character_Viola0", "Character_Viola1", "Character_Viola2",
                                      "Character_Viola3"};
constexpr std::string_view sarah[] = {"Character_Sarah0", "Character_Sarah1", "Character_Sarah2"};
constexpr std::string_view jacob[] = {"Character_Jacob0", "Character_Jacob1"};
constexpr std::string_view toby[] = {"Character_Toby0", "Character_Toby1"};
constexpr std::string_view ludger[] = {"Character_Ludger0", "Character_Ludger1", "Character_Ludger2"};
constexpr std::string_view bandit[] = {"Character_Bandit0"};
constexpr std::string_view soldier[] = {"Character_Soldier0"};
constexpr std::string_view ladyFighter[] = {"Character_LadyFighter0"};

}  // namespace

// The order here is the order in which LoadAdventureImage searches: story backgrounds, map
// backgrounds, then the characters.
const std::array<std::span<const std::string_view>, 22> ImgList = {
    std::span<const std::string_view>(storyBackgrounds), std::span<const std::string_view>(MapBackground),
    dean, ted, sidney, ren, luce, ernest, claude, keith, adam, david, robert, cornelius, viola, sarah, jacob, toby,
    ludger, bandit, soldier, ladyFighter};

namespace {

// The weapon word of each Arm in attack picture names.
constexpr std::string_view armWord[ArmKinds] = {"Sword",    "Axe",    "Spear", "Bow",  "Magic", "Magic",  "Mucus",
                                                "Tentacle", "Occult", "Whip",  "Fire", "Tusk",  "Halberd"};

// These positions line up with armWord. Incantation and Alchemy share the word Magic.
enum ArmIndex { Sword, Axe, Spear, Bow, Incantation, Alchemy, Mucus, Tentacle, Occult, Whip, Fire, Tusk, Halberd };

struct PoseArm {
  int arm;
  // A nonempty word makes this arm reuse another arm's pictures. For example, Annie's Axe gives
  // BattleCharacter_AnnieSword0.
  std::string_view word;  // empty: the arm's own word
};

struct PoseRow {
  std::string_view key;
  std::string_view stem;        // standing and defending
  std::string_view attackStem;  // attacking
  std::vector<PoseArm> arms;
};

// The arms Sword through Alchemy, each with its own word.
const std::vector<PoseArm> six = {{Sword, {}}, {Axe, {}}, {Spear, {}}, {Bow, {}}, {Incantation, {}}, {Alchemy, {}}};

// Built once, on first use. Each key names the entry in all three battle maps below.
const std::vector<PoseRow>& PoseRows() {
  static const std::vector<PoseRow> rows = {
      {"ディーン", "Dean", "Dean", six},
      {"テッド", "Ted", "Ted", six},
      {"シドニー", "Sidney", "Sidney", six},
      {"ルーチェ", "Luce", "Luce", six},
      {"アーネスト", "Ernest", "Ernest", six},
      {"クロード", "Claude", "Claude", six},
      {"キース", "Keith", "Keith", six},
      {"アダム", "Adam", "Adam", six},
      {"デヴィッド", "David", "David", six},
      {"ロバート", "Robert", "Robert", six},
      {"ヴィオラ", "Viola", "Viola", six},
      {"セーラ", "Sarah", "Sarah", six},
      {"ステラ", "Stella", "Stella", six},
      // The standing and defending files are spelt differently from the attacking ones.
      {"ヴァレリー", "Varelie", "Valerie", six},
      {"ギルバート", "Gilbert", "Gilbert", six},
      {"マイルズ", "Miles", "Miles", six},
      {"ハリソン", "Harrison", "Harrison", six},
      {"メイベル", "Mabel", "Mabel", six},
      {"キティ", "Kitty", "Kitty", six},
      {"ガルシア", "Garcia", "Garcia", six},
      {"ジェイコブ", "Jacob", "Jacob", {{Sword, {}}, {Axe, {}}}},
      {"トビー", "Toby", "Toby", {{Spear, {}}, {Bow, {}}}},
      {"グレーテ", "LadyFighter", "LadyFighter", {{Sword, {}}}},
      {"ルトガー", "Ludger", "Ludger", {{Axe, {}}}},
      {"スカーレット", "Scarlet", "Scarlet", {{Incantation, {}}, {Alchemy, {}}}},
      {"アニー", "Annie", "Annie", {{Sword, {}}, {Axe, "Sword"}, {Alchemy, "Sword"}}},
      {"シュバイン", "Schwein", "Schwein", {{Spear, {}}}},
      {"レグルス", "Regulus", "Regulus", {{Bow, {}}, {Alchemy, "Bow"}}},
      {"ドルク", "Dolk", "Dolk", {{Incantation, {}}, {Alchemy, {}}, {Fire, "Magic"}}},
      {"マクシム", "Maxim", "Maxim", {{Halberd, {}}}},
      {"ファイター", "Fighter", "Fighter", {{Sword, {}}, {Axe, {}}}},
      {"ソルジャー", "Soldier", "Soldier", {{Spear, {}}, {Bow, {}}}},
      {"ガード", "Guard", "Guard", {{Axe, {}}, {Spear, {}}}},
      {"ハンター", "Hunter", "Hunter", {{Bow, {}}}},
      {"アサシン", "Assassin", "Assassin", {{Sword, {}}}},
      {"メイジ", "Mage", "Mage", {{Incantation, {}}}},
      {"アルケミスト", "Alchemist", "Alchemist", {{Alchemy, {}}}},
      {"スライム", "Slime", "Slime", {{Mucus, {}}}},
      {"スクイッドマン", "SquidMan", "SquidMan", {{Tentacle, {}}}},
      {"リザードシャーマン", "LizardSherman", "LizardSherman", {{Spear, {}}, {Occult, {}}}},
      {"キャンドルレディ", "CandleLady", "CandleLady", {{Whip, {}}, {Fire, {}}}},
      {"キラーラビット", "KillerRabbit", "KillerRabbit", {{Tusk, {}}}},
  };
  return rows;
}

template <typename V, typename Fn>
std::map<std::string, V, std::less<>> MakeMap(Fn fn) {
  std::map<std::string, V, std::less<>> m;
  for (const auto& r : PoseRows()) m.emplace(std::string(r.key), fn(r));
  return m;
}

}  // namespace

// Standing uses stem plus 0, e.g. BattleCharacter_Dean0; defending uses stem plus 1. Varelie's
// rows therefore use Varelie here and Valerie in the attack names.
const std::map<std::string, ImgInfo, std::less<>> BattleCharacterStand =
    MakeMap<ImgInfo>([](const PoseRow& r) { return "BattleCharacter_" + std::string(r.stem) + "0"; });

const std::map<std::string, ImgInfo, std::less<>> BattleCharacterDefend =
    MakeMap<ImgInfo>([](const PoseRow& r) { return "BattleCharacter_" + std::string(r.stem) + "1"; });

const std::map<std::string, AttackImageNames, std::less<>> BattleCharacterAttack =
    MakeMap<AttackImageNames>([](const PoseRow& r) {
      AttackImageNames names{};
      for (const auto& a : r.arms) {
        std::string_view word = a.word.empty() ? armWord[a.arm] : a.word;
        for (int f = 0; f < AttackFrames; ++f) {
          names[static_cast<std::size_t>(a.arm)][static_cast<std::size_t>(f)] =
              "BattleCharacter_" + std::string(r.attackStem) + std::string(word) + std::to_string(f);
        }
      }
      return names;
    });

}  // namespace vs::data
