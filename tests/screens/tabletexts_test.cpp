// The descriptions of the skill and art tables fit where the game draws them,
// measured with the game's own font: the status sheet's rows and orb slots,
// the growth and orb dialogs, the result screen's rewards and the battle's
// art panel. The places are checked against what the screens really draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../battle/battlescenefixture.h"
#include "../rules/tables.h"
#include "battle/commandchoice.h"
#include "data/img.h"
#include "harness/harness.h"
#include "platform/input.h"
#include "rules/orb.h"
#include "rules/skill.h"
#include "screens/statusdraw.h"
#include "shell/config.h"
#include "shell/font.h"
#include "statusfixture.h"

namespace vs {
namespace {

enum class Column { SkillExplanation, SkillTiming, SkillDetail, SkillName, ArtExplanation, ArtTitle, ArtName };

// One place where a table text is drawn: the face size, the text's origin x,
// and the right edge nothing of the text may cross.
struct Box {
  const char* where;
  Column column;
  int size;
  int x;
  int right;
};

// The growth and orb-set dialogs lie on UI_PopUpWindow, whose panel spans
// x 280 to 1000; its rim and groove take the outer 8 pixels, and a text keeps
// 16 more clear of them. The status sheet's rows end where the row's cost
// column starts ("▲LVUP" at 1092), 8 pixels before it; an orb slot ends at its
// cursor frame (x 55, 405 wide), an orb-list row at its well (x 344, 556
// wide). The result screen's rewards run in the left half, before the party
// column at 680. The battle's art panel (BattleUI_Menu) spans x 64 to 644 and
// its rules end 24 pixels inside it.
constexpr int DialogRight = 1000 - 8 - 16;
constexpr int CostColumnX = 1092;
constexpr int RowRight = CostColumnX - 8;
constexpr int OrbSlotRight = 55 + 405 - 4;
constexpr int OrbListRight = 344 + 556 - 4;
constexpr int PanelRight = 64 + 580 - 24;

constexpr Box Boxes[] = {
    {"skill dialog, timing", Column::SkillTiming, 20, 350, DialogRight},
    {"skill dialog, detail", Column::SkillDetail, 20, 350, DialogRight},
    {"art dialog, title", Column::ArtTitle, 20, 510, DialogRight},
    {"status sheet, skill row", Column::SkillExplanation, 16, 675, RowRight},
    {"status sheet, skill name", Column::SkillName, 20, 645, 900 - 8},  // the level bar starts at 900
    {"status sheet, art row", Column::ArtExplanation, 16, 675, RowRight},
    {"status sheet, art name", Column::ArtName, 20, 645, 900 - 8},
    {"status sheet, orb slot", Column::SkillExplanation, 16, 150, OrbSlotRight},
    {"orb list", Column::SkillExplanation, 16, 410, OrbListRight},
    {"orb-set dialog", Column::SkillExplanation, 16, 450, DialogRight},
    {"reset dialog", Column::SkillExplanation, 16, 450, DialogRight},
    {"result screen, reward orb", Column::SkillExplanation, 16, 360, 680 - 10},
    {"battle art panel", Column::ArtExplanation, 24, 100, PanelRight},
};

struct Row {
  std::string name, text;
};

std::string ArtTitle(const Art& a) { return a.Name + (a.IsPhysical ? " 【物理】" : " 【魔法】"); }

std::vector<Row> RowsOf(Column c) {
  std::vector<Row> rows;
  if (c == Column::ArtExplanation || c == Column::ArtTitle || c == Column::ArtName) {
    for (const Art& a : ArtList) {
      rows.push_back({a.Name, c == Column::ArtExplanation ? a.Explanation : c == Column::ArtTitle ? ArtTitle(a) : a.Name});
    }
    return rows;
  }
  for (int64 t = 0; t < SkillCount; ++t) {
    const Skill& s = SkillList.at(static_cast<SkillType>(t));
    const std::string name = String(s.Typ);
    switch (c) {
      case Column::SkillExplanation: rows.push_back({name, s.Explanation}); break;
      case Column::SkillTiming: rows.push_back({name, s.TimingExplanation}); break;
      case Column::SkillDetail: rows.push_back({name, s.DetailedExplanation}); break;
      default: rows.push_back({name, name}); break;
    }
  }
  return rows;
}

class TableTexts : public test::RealTables {};

TEST_F(TableTexts, EveryTextFitsItsBox) {
  ASSERT_EQ(ArtList.size(), 52u);
  for (const Box& b : Boxes) {
    SCOPED_TRACE(b.where);
    platform::Face& face = GetGennoMinchoFont(b.size);
    for (const Row& r : RowsOf(b.column)) {
      EXPECT_FALSE(r.text.empty()) << r.name;
      EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.name << ": one line only";
      const int end = b.x + TextBox(face, r.text).maxX;
      EXPECT_LE(end, b.right) << r.name << ": \"" << r.text << "\" runs " << end - b.right << " px past x "
                              << b.right;
    }
  }
}

// The sheet and dialogs draw the texts at the boxes' places, in their faces.
class StatusPlaces : public StatusDrawing {
 protected:
  void SetUp() override {
    StatusDrawing::SetUp();
    if (IsSkipped()) return;
    u = &Join(0);  // Dean
    u->Exp = 100000;
    u->SetOrb(GetNthOrb(ClassOrbCount + Rage));
  }
  // The one text step drawing this text.
  const StatusDrawOp* Step(const StatusDrawList& l, const std::string& text) {
    const StatusDrawOp* found = nullptr;
    for (const StatusDrawOp& op : l) {
      if (op.kind == StatusDrawOp::Text && op.text == text) {
        EXPECT_EQ(found, nullptr) << "drawn twice: " << text;
        found = &op;
      }
    }
    return found;
  }
  void ExpectAt(const StatusDrawList& l, const std::string& text, const char* where) {
    SCOPED_TRACE(where);
    const Box* box = nullptr;
    for (const Box& b : Boxes) {
      if (std::string(b.where) == where) box = &b;
    }
    ASSERT_NE(box, nullptr);
    const StatusDrawOp* op = Step(l, text);
    ASSERT_NE(op, nullptr) << text;
    EXPECT_EQ(op->face, StatusFace::Text);
    EXPECT_EQ(op->size, box->size);
    EXPECT_EQ(op->x, box->x);
  }

  Unit* u = nullptr;
};

TEST_F(StatusPlaces, SheetAndDialogsDrawTheTextsInTheirBoxes) {
  const Skill& rage = u->Orb.at(0).Skill;
  const std::vector<Art*> arts = r.GetDrawnArtList();
  ASSERT_FALSE(arts.empty());
  const std::vector<Skill*> skills = u->GetSkillList();
  const auto rageRow = std::find_if(skills.begin(), skills.end(), [](const Skill* s) { return s->Typ == Rage; });
  ASSERT_NE(rageRow, skills.end());
  const int64 rageIndex = 4 + static_cast<int64>(arts.size()) + (rageRow - skills.begin());

  // The sheet shows Rage twice: in its orb slot and in the skill rows.
  const StatusDrawList sheet = StatusSheetDrawList(r);
  int slot = 0, row = 0;
  for (const StatusDrawOp& op : sheet) {
    if (op.kind != StatusDrawOp::Text || op.text != rage.Explanation) continue;
    EXPECT_EQ(op.size, 16);
    if (op.x == 150) ++slot;
    if (op.x == 675) ++row;
  }
  EXPECT_EQ(std::make_pair(slot, row), std::make_pair(1, 1));
  ExpectAt(sheet, arts[0]->Explanation, "status sheet, art row");
  ExpectAt(sheet, arts[0]->Name, "status sheet, art name");
  // The cost column that bounds a row starts where the boxes say.
  for (const StatusDrawOp& op : sheet) {
    if (op.kind == StatusDrawOp::Text && op.text == "▲LVUP" && op.size == 16 && op.y >= 150 + 41) {
      EXPECT_EQ(op.x, CostColumnX);
    }
  }

  r.chosenIndex = rageIndex;
  r.subWindowStatus = SubWindowOK;
  const StatusDrawList skillDialog = StatusDialogDrawList(r);
  ExpectAt(skillDialog, rage.TimingExplanation, "skill dialog, timing");
  ExpectAt(skillDialog, rage.DetailedExplanation, "skill dialog, detail");

  r.chosenIndex = 4;
  ExpectAt(StatusDialogDrawList(r), ArtTitle(*arts[0]), "art dialog, title");

  const int64 rageOrb = ClassOrbCount + Rage;
  r.orbWindowState.orbList = {{rageOrb, 1}};
  r.orbWindowState.chosen = 0;
  r.orbWindowState.top = 0;
  r.subWindowStatus = SubWindowOrbChoice;
  ExpectAt(StatusDialogDrawList(r), rage.Explanation, "orb list");
  r.subWindowStatus = SubWindowOrbChoiceOK;
  ExpectAt(StatusDialogDrawList(r), rage.Explanation, "orb-set dialog");
  r.subWindowStatus = SubWindowOrbRemovalOK;
  ExpectAt(StatusDialogDrawList(r), rage.Explanation, "reset dialog");
}

// The battle's art panel, read back from the screen: every art's description
// ends inside the panel.
class ArtPanel : public test::BattleStage {
 protected:
  void TearDown() override {
    run.reset();
    BattleStage::TearDown();
  }
  Party heroes, foes;
  std::shared_ptr<BattleScene> scene;
  std::unique_ptr<test::SceneRunner> run;
};

TEST_F(ArtPanel, EveryArtDescriptionEndsInsideThePanel) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  Place(heroes, Player, 0);
  Place(foes, Enemy, 1, 40);
  Unit* dean = Hero(heroes, 0, 6);
  Computer(foes, "山賊", Fighter, 3, "ファイター：ザコ山賊");
  scene = Start(heroes, foes);
  run = std::make_unique<test::SceneRunner>(scene);
  run->Run(1);
  const int f = run->Frame();
  run->Run(3, {{f + 1, {A}}, {f + 2, {}}});  // the support: the art menu opens
  auto* menu = dynamic_cast<BattleCommandChoiceScene*>(scene->subscene.get());
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->isChoosingTarget);
  Art* shown = dean->GetArtList(menu->chosenArm).at(static_cast<size_t>(menu->chosenMenuIndex));

  // The description's band: its baseline is 487, in the 24-pixel face.
  const int y0 = 487 - 26, y1 = 487 + 8;
  shown->Explanation = "";
  const std::vector<std::uint8_t> blank = run->Draw().ReadPixels();
  for (const Art& a : ArtList) {
    SCOPED_TRACE(a.Name);
    shown->Explanation = a.Explanation;
    const std::vector<std::uint8_t> px = run->Draw().ReadPixels();
    int left = 1280, right = -1;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < 1280; ++x) {
        const size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
        if (std::equal(px.begin() + static_cast<long>(i), px.begin() + static_cast<long>(i) + 4,
                       blank.begin() + static_cast<long>(i)))
          continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    ASSERT_GE(right, 0) << "the description is not drawn in its band";
    EXPECT_GE(left, 100);
    EXPECT_LE(right, PanelRight) << "\"" << a.Explanation << "\" runs past the panel";
  }
}

}  // namespace
}  // namespace vs
