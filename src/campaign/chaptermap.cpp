/*
 * Assembles each chapter's strategy map from three sources. Layout gives the spots, with their
 * coordinates and strong, start and goal flags, and the routes as pairs of spot indices. Music
 * picks the chapter's track names by chapter ranges. GetChapterMap adds the background pictures,
 * the clear label and predicate, and the starting cursor state. HasChapterMap is the gate:
 * GetChapterMap stops the program for any other chapter, so Layout's empty default is never used
 * through it.
 */
#include "campaign/chaptermap.h"

#include "data/img.h"
#include "shell/logger.h"

namespace vs {
namespace {

// Separate bits, combined with |: kStrong | kStart is 3 and marks a spot as both strong and the
// start.
constexpr int kStrong = 1, kStart = 2, kGoal = 4;

// Each flag bit is tested on its own, so any combination works; flags 0 gives a plain spot.
Vertex S(int64 x, int64 y, int flags = 0) {
  Vertex v;
  v.x = x;
  v.y = y;
  v.isStrong = (flags & kStrong) != 0;
  v.isStart = (flags & kStart) != 0;
  v.isGoal = (flags & kGoal) != 0;
  return v;
}

// Each route joins two spots by their index in spots: in chapter 1, {3, 5} joins the fourth and
// the sixth spot.
struct SpotsAndRoutes {
  VertexList spots;
  std::vector<std::pair<int64, int64>> routes;
};

// Spots are listed in index order, and in every case shown spot 0 carries kStrong | kStart. Every
// route index stays below the case's spot count. Chapter 1, for example, has 7 spots, indices 0 to
// 6, and its highest route end is 6.
SpotsAndRoutes Layout(int64 chapter) {
  switch (chapter) {
    case 1:
      return {{S(277, 571, kStrong | kStart), S(426, 498), S(563, 432), S(684, 317), S(524, 270, kStrong), S(803, 215), S(966, 116, kStrong)},
              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 6}}};
    case 2:
      return {{S(134, 182, kStrong | kStart), S(278, 224), S(431, 248), S(586, 269, kStrong), S(555, 390), S(470, 509, kStrong), S(747, 242), S(893, 275), S(995, 367), S(1054, 479, kStrong)},
              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 6}, {4, 5}, {6, 7}, {7, 8}, {8, 9}}};
    case 3:
      return {{S(368, 569, kStrong | kStart), S(264, 463), S(230, 316), S(274, 179, kStrong), S(529, 551), S(686, 489), S(746, 329, kStrong), S(594, 241), S(425, 184), S(921, 304), S(1073, 252, kStrong)},
              {{0, 1}, {0, 4}, {1, 2}, {2, 3}, {3, 8}, {4, 5}, {5, 6}, {6, 7}, {6, 9}, {7, 8}, {9, 10}}};
    case 4:
      return {{S(210, 426, kStrong | kStart), S(418, 461), S(341, 291), S(512, 340, kStrong), S(686, 361), S(546, 189), S(688, 231), S(868, 347), S(771, 483), S(969, 466), S(601, 595), S(411, 619, kStrong), S(1047, 277), S(876, 175), S(1053, 118, kStrong)},
              {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}, {4, 8}, {5, 6}, {7, 9}, {7, 12}, {7, 13}, {8, 9}, {8, 10}, {10, 11}, {12, 14}, {13, 14}}};
    case 5:
      return {{S(257, 494, kStrong | kStart), S(214, 344), S(264, 192), S(392, 329), S(423, 103), S(560, 345), S(598, 209, kStrong), S(583, 91), S(727, 322), S(862, 208, kStrong), S(746, 117), S(385, 565), S(547, 609), S(718, 577), S(874, 525), S(1010, 441), S(1066, 308), S(1023, 178, kStrong)},
              {{0, 1}, {0, 11}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 7}, {5, 6}, {5, 8}, {6, 7}, {7, 10}, {8, 9}, {9, 10}, {9, 17}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}}};
    // Spots 0 to 8 form one row at y 360, joined in order. The spots from 9 on form branches above
    // and below that row and rejoin it, such as 2-15-16-17-18-4.
    case 6:
      return {{S(80, 360, kStrong | kStart), S(220, 360), S(360, 360), S(500, 360), S(640, 360), S(780, 360), S(920, 360), S(1060, 360), S(1200, 360, kStrong), S(280, 240), S(420, 240, kStrong), S(560, 240), S(840, 240), S(980, 240, kStrong), S(1120, 240), S(300, 480), S(410, 540), S(520, 600, kStrong), S(580, 480), S(690, 540), S(860, 480)},
              {{0, 1}, {1, 2}, {1, 9}, {2, 3}, {2, 15}, {3, 4}, {3, 11}, {4, 5}, {4, 18}, {5, 6}, {5, 12}, {6, 7}, {6, 20}, {7, 8}, {7, 14}, {9, 10}, {10, 11}, {12, 13}, {13, 14}, {15, 16}, {16, 17}, {17, 18}, {17, 19}, {19, 20}}};
    case 7:
      return {{S(427, 613, kStrong | kStart), S(310, 504), S(242, 380), S(234, 234), S(155, 117), S(557, 525), S(647, 418), S(662, 274, kStrong), S(385, 337), S(518, 298), S(708, 572), S(863, 551), S(956, 420), S(822, 297), S(1002, 301, kStrong), S(1161, 272), S(742, 149), S(889, 88)},
              {{0, 1}, {0, 5}, {1, 2}, {2, 3}, {2, 8}, {3, 4}, {5, 6}, {5, 10}, {6, 7}, {7, 9}, {7, 13}, {7, 16}, {8, 9}, {10, 11}, {11, 12}, {12, 13}, {12, 14}, {13, 14}, {14, 15}, {16, 17}}};
    case 8:
      return {{S(898, 641, kStrong | kStart), S(1012, 538), S(1029, 408), S(1008, 277), S(1097, 160, kStrong), S(846, 203), S(664, 158), S(744, 592), S(600, 506), S(489, 399, kStrong), S(571, 270), S(335, 423), S(240, 528), S(267, 660, kStrong), S(208, 326), S(215, 193), S(506, 124), S(320, 91, kStrong), S(420, 650, kStrong)},
              {{0, 1}, {0, 7}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 6}, {6, 10}, {6, 16}, {7, 8}, {8, 9}, {9, 10}, {9, 11}, {11, 12}, {11, 14}, {12, 13}, {13, 18}, {14, 15}, {15, 17}, {16, 17}}};
    case 9:
      return {{S(143, 122, kStrong | kStart), S(294, 138), S(439, 164), S(574, 192), S(634, 92), S(772, 101, kStrong), S(160, 240), S(310, 274), S(490, 302), S(473, 413), S(440, 531), S(290, 570, kStrong), S(718, 233), S(656, 327), S(844, 246, kStrong), S(804, 340, kStrong), S(955, 252), S(933, 356)},
              {{0, 1}, {0, 6}, {1, 2}, {2, 3}, {3, 4}, {3, 8}, {3, 12}, {4, 5}, {6, 7}, {7, 8}, {8, 9}, {8, 13}, {9, 10}, {10, 11}, {12, 14}, {13, 15}, {14, 15}, {14, 16}, {15, 17}, {16, 17}}};
    case 10:
      return {{S(1034, 591, kStrong | kStart), S(937, 458), S(805, 351), S(719, 218, kStrong), S(1060, 374), S(1084, 232), S(1034, 94), S(784, 508), S(599, 475), S(441, 406), S(271, 419), S(108, 479)},
              {{0, 1}, {1, 2}, {1, 4}, {1, 7}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}, {9, 10}, {10, 11}}};
    case 11:
      return {{S(1019, 689, kStrong | kStart), S(848, 659), S(805, 537), S(797, 407), S(628, 495, kStrong), S(479, 414), S(978, 484), S(1101, 384), S(957, 258, kStrong), S(816, 142), S(653, 284), S(611, 141), S(432, 240, kStrong), S(260, 332), S(209, 165), S(381, 63, kStrong)},
              {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 6}, {4, 5}, {5, 10}, {5, 13}, {6, 7}, {7, 8}, {8, 9}, {9, 11}, {10, 11}, {10, 12}, {11, 15}, {12, 13}, {13, 14}, {14, 15}}};
    case 12:
      return {{S(316, 594, kStrong | kStart), S(512, 567), S(710, 541), S(910, 515), S(272, 439), S(487, 425, kStrong), S(677, 416), S(870, 400), S(293, 290), S(490, 294), S(670, 295, kStrong), S(852, 293), S(369, 145), S(535, 160), S(687, 174), S(848, 186, kStrong), S(1091, 497, kStrong)},
              {{0, 1}, {0, 4}, {1, 2}, {1, 5}, {2, 3}, {2, 6}, {3, 7}, {3, 16}, {4, 5}, {4, 8}, {5, 6}, {5, 9}, {6, 7}, {6, 10}, {7, 11}, {8, 9}, {8, 12}, {9, 10}, {9, 13}, {10, 11}, {10, 14}, {11, 15}, {12, 13}, {13, 14}, {14, 15}}};
    // The only layout with a goal spot: spot 9, at the end of the 7-8-9 route. This chapter's
    // clear predicate in GetChapterMap is IsReachedGoal.
    case 14:
      return {{S(163, 638, kStrong | kStart), S(278, 534), S(361, 424), S(470, 348), S(587, 248), S(727, 173), S(875, 122), S(1030, 106), S(1050, 220), S(1180, 280, kStrong | kGoal), S(432, 543), S(550, 480, kStrong), S(611, 382), S(681, 524), S(819, 537), S(950, 443), S(860, 335), S(886, 225), S(305, 315), S(321, 191), S(434, 121), S(584, 110)},
              {{0, 1}, {1, 2}, {1, 10}, {2, 3}, {2, 18}, {3, 4}, {3, 12}, {3, 18}, {4, 5}, {4, 12}, {4, 21}, {5, 6}, {5, 21}, {6, 7}, {6, 17}, {7, 8}, {8, 9}, {10, 11}, {11, 12}, {11, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {18, 19}, {19, 20}, {20, 21}}};
    case 16:
      return {{S(207, 464, kStrong | kStart), S(311, 525), S(430, 563), S(570, 578, kStrong), S(703, 586), S(846, 592), S(987, 581, kStrong), S(255, 362), S(301, 284), S(365, 207), S(456, 155, kStrong), S(554, 119), S(666, 109), S(788, 116), S(915, 122, kStrong), S(1028, 497), S(1060, 400), S(1046, 310, kStrong), S(1046, 233), S(1015, 153), S(559, 478), S(594, 381, kStrong)},
              {{0, 1}, {0, 7}, {1, 2}, {2, 3}, {3, 4}, {3, 20}, {4, 5}, {5, 6}, {6, 15}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 19}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {20, 21}}};
    case 17:
      return {{S(90, 362, kStrong | kStart), S(232, 360), S(388, 359), S(418, 188), S(426, 544), S(580, 364, kStrong), S(602, 177), S(590, 547), S(768, 365), S(844, 83), S(864, 624), S(1073, 358, kStrong), S(974, 172), S(1015, 527)},
              {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 6}, {5, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}, {9, 12}, {10, 13}, {11, 12}, {11, 13}}};
    case 18:
      return {{S(588, 604, kStrong | kStart), S(667, 465, kStrong), S(582, 340), S(735, 259), S(677, 136, kStrong), S(405, 550, kStrong), S(304, 432), S(405, 299), S(332, 175), S(500, 101), S(818, 587, kStrong), S(980, 467), S(953, 329), S(1006, 182), S(859, 102)},
              {{0, 1}, {0, 5}, {0, 10}, {1, 2}, {2, 3}, {3, 4}, {4, 9}, {4, 14}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {10, 11}, {11, 12}, {12, 13}, {13, 14}}};

    // Chapters 13, 15 and any number outside 1 to 18 give no spots and no routes, matching the
    // chapters HasChapterMap leaves out.
    default:
      return {};
  }
}

// The branches are tested in order, so the exceptions come before the ranges. Chapter 7 is caught
// by the first test before chapter <= 10, and chapters 6 and 11 before the <= 10 and <= 14 ranges.
// Traces: chapter 8 gives MystyValley, 12 gives EverlastingSnow, 15 or 16 gives AncientCry.
vs::chapterBgm Music(int64 chapter) {
  vs::chapterBgm m;
  // The preparation track switches after chapter 10, and the normal battle track after chapter 11.
  m.preparation = chapter <= 10 ? "WanderersCity" : "MainTheme03";
  if (chapter <= 5 || chapter == 7) {
    m.strategyMap = "WildRoad";
  } else if (chapter == 6 || chapter == 11) {
    m.strategyMap = "DeadlySins";
  } else if (chapter <= 10) {
    m.strategyMap = "MystyValley";
  } else if (chapter <= 14) {
    m.strategyMap = "EverlastingSnow";
  } else {
    m.strategyMap = "AncientCry";
  }
  m.normalBattle = chapter <= 11 ? "Conflict" : "Ariadne";
  // Chapters 7, 11, 14 and 18 pair the Memoria boss track with the Turn boss type; every other
  // chapter gets Battle05 with Normal.
  const bool memoria = chapter == 7 || chapter == 11 || chapter == 14 || chapter == 18;
  m.bossBattle = memoria ? "Memoria" : "Battle05";
  m.bossBgmType = memoria ? "Turn" : "Normal";
  m.useBossBGM = true;
  m.startBossBattle = false;
  return m;
}

}  // namespace

// Exactly the chapters Layout has a case for: 1 to 12, 14 and 16 to 18, so 13 and 15 are excluded.
bool HasChapterMap(int64 chapter) {
  return (chapter >= 1 && chapter <= 12) || chapter == 14 || (chapter >= 16 && chapter <= 18);
}

ChapterMap GetChapterMap(int64 chapter) {
  // The check comes first, so the chapter - 1 index below is never negative.
  if (!HasChapterMap(chapter)) StopProgram(Sprintf("chapter %d has no map", chapter));
  ChapterMap c;
  // Chapter 1 takes background 0, chapter 18 background 17.
  c.mapPicture = data::MapBackground[static_cast<std::size_t>(chapter - 1)];
  const bool fort = chapter == 6 || chapter == 11;
  // Chapters 6 and 11, which share the DeadlySins map track, take battle background 1; all others
  // take 0.
  c.battlePicture = data::BattleBackground[fort ? 1 : 0];
  // Chapter 10 is cleared by wiping out the enemy, chapter 14 by reaching the goal spot, and every
  // other chapter by defeating all bosses.
  if (chapter == 10) {
    c.clearLabel = "敵全滅";
    c.clear = AreAllEnemyDead;
  } else if (chapter == 14) {
    c.clearLabel = "地点到達";
    c.clear = IsReachedGoal;
  } else {
    c.clearLabel = "ボス撃破";
    c.clear = AreAllBossDead;
  }
  // Chapters 1 to 9 open in PhaseChanging, and chapters 10 and later in FocusVertex.
  c.initialCursor = chapter <= 9 ? PhaseChanging : FocusVertex;
  c.music = Music(chapter);
  // Layout builds new lists on each call, so moving them leaves no shared state between maps.
  auto layout = Layout(chapter);
  c.spots = std::move(layout.spots);
  c.routes = std::move(layout.routes);
  return c;
}

}  // namespace vs
