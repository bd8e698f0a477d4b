/*
 * The save and load screen. Its first Update reloads every slot and puts the cursor on the latest
 * one. After that, each frame runs one of three modes: row selection, a confirm or message dialog,
 * or the fade that follows a confirmed load and ends in PerformLoad. dialogueState is what the
 * modes share: the rows set it to an OK state, and the dialog toggles between OK and Cancel or
 * calls SaveToChoice or DeleteChoice, which go back to None or, through Tell, to the message
 * state. Draw renders into pseudoScreen so the whole picture, dialog included, can be dimmed as
 * one during the fade.
 */
#include "screens/saveloadscene.h"

#include "campaign/chapterinfo.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/logger.h"

namespace vs {

namespace {

// Each row lies RowHeight lower than the last, with texts on baseline RowBaseline + row ×
// RowHeight; for example, slot 2 is at 204 + 96 = 300.
constexpr int RowHeight = 48;
constexpr int TitleX = 200, DateX = 680, RowBaseline = 204;
constexpr int CursorRightEdge = 195, CursorMiddle = 195;
constexpr int DialogueX = 160, DialogueY = 240;
constexpr int MessageX = 220, MessageY = 312;
constexpr int OptionOKX = 480, OptionCancelX = 800, OptionMiddle = 432;
constexpr int OptionCursorGap = 20;

// The two-option dialog treats every direction the same way, as a toggle.
bool AnyDirection(const AbstractGamePad& pad) {
  return pad.IsJustKeyPressed(Up) || pad.IsJustKeyPressed(Down) || pad.IsJustKeyPressed(Left) ||
         pad.IsJustKeyPressed(Right);
}

}  // namespace

MaybeError SaveLoadScene::Update() {
  // Slot files are read here only. Draw skips the row texts while t is 0, so no row is drawn
  // before this read.
  if (t == 0) {
    dataSet.ReloadAllSlot();
    choice = dataSet.LatestSlot();
  }
  t += 1;
  const auto& pad = conf.Pad;
  if (fadeOut) {
    t2 += 1;
    // The load fires after FadeOutTime frames or at any key press, whichever comes first. loaded_
    // in PerformLoad keeps a later frame from loading twice.
    if (t2 >= FadeOutTime || pad.IsJustAnyKeyPressed()) PerformLoad();
    return std::nullopt;
  }
  if (dialogueState == SaveLoadDialogueNone) {
    UpdateRows();
  } else {
    UpdateDialogue();
  }
  return std::nullopt;
}

void SaveLoadScene::UpdateRows() {
  const auto& pad = conf.Pad;
  // Read before choice moves. Only the A and X branches use it, and neither of them moves choice.
  const bool filled = dataSet.slot[static_cast<std::size_t>(choice)] != nullptr;
  if (pad.IsJustKeyPressed(Up)) {
    choice = (choice + SaveSlotCount - 1) % SaveSlotCount;
    PlaySE(SeChangeChoice);
  } else if (pad.IsJustKeyPressed(Down)) {
    choice = (choice + 1) % SaveSlotCount;
    PlaySE(SeChangeChoice);
  } else if (pad.IsJustKeyPressed(A)) {
    // The load screen refuses empty slots. The save screen accepts any slot.
    if (!isSave && !filled) {
      PlaySE(SeUnable);
    } else {
      dialogueState = SaveLoadDialogueOK;
      PlaySE(SeDialogue);
    }
  } else if (pad.IsJustKeyPressed(B)) {
    PlaySE(SeCancel);
    Leave();
  } else if (pad.IsJustKeyPressed(X)) {
    // Delete is offered only on a filled slot.
    if (filled) {
      dialogueState = SaveDeleteDialogueOK;
      PlaySE(SeDialogue);
    } else {
      PlaySE(SeUnable);
    }
  }
}

void SaveLoadScene::UpdateDialogue() {
  const auto& pad = conf.Pad;
  const bool direction = AnyDirection(pad);
  switch (dialogueState) {
    case SaveLoadDialogueOK:
      if (direction) {
        dialogueState = SaveLoadDialogueCancel;
        PlaySE(SeChangeChoice);
      } else if (pad.IsJustKeyPressed(A)) {
        if (isSave) {
          SaveToChoice();
        } else {
          PlaySE(SeEnterBig);
          dialogueState = SaveLoadDialogueNone;
          fadeOut = true;
          t2 = 0;
        }
      } else if (pad.IsJustKeyPressed(B)) {
        dialogueState = SaveLoadDialogueNone;
        PlaySE(SeCancel);
      }
      break;
    case SaveDeleteDialogueOK:
      if (direction) {
        dialogueState = SaveDeleteDialogueCancel;
        PlaySE(SeChangeChoice);
      } else if (pad.IsJustKeyPressed(A)) {
        DeleteChoice();
      } else if (pad.IsJustKeyPressed(B)) {
        dialogueState = SaveLoadDialogueNone;
        PlaySE(SeCancel);
      }
      break;
    case SaveLoadDialogueCancel:
    case SaveDeleteDialogueCancel:
      if (direction) {
        // Each Cancel state remembers its dialog, so a direction goes back to the matching OK
        // state.
        dialogueState = dialogueState == SaveLoadDialogueCancel ? SaveLoadDialogueOK : SaveDeleteDialogueOK;
        PlaySE(SeChangeChoice);
      } else if (pad.IsJustKeyPressed(A) || pad.IsJustKeyPressed(B)) {
        dialogueState = SaveLoadDialogueNone;
        PlaySE(SeCancel);
      }
      break;
    case SaveLoadDialogueMessage:
      if (pad.IsJustKeyPressed(A) || pad.IsJustKeyPressed(B)) {
        dialogueState = SaveLoadDialogueNone;
        message.clear();
        PlaySE(SeCancel);
      }
      break;
    default:
      Unreachable("save screen: unknown dialog state");
  }
}

void SaveLoadScene::Leave() {
  if (auto map = std::dynamic_pointer_cast<GlobalMapScene>(lastScene)) {
    // At a chapter's end the map moves on to the next chapter once it is back.
    map->isCleared = chapterEnd;
    map->ReturnToMap(true);
    return;
  }
  // Any scene other than a map simply becomes current again.
  g.scene = lastScene;
}

void SaveLoadScene::SaveToChoice() {
  dialogueState = SaveLoadDialogueNone;
  // Checked as the load screen reads it, then written through a temporary
  // file: a failure leaves the old save whole, so the player is told and can
  // try another slot. Success is only what reads back from the slot.
  MaybeError err = Save(MakeSaveData(g.currentGameState, chapterEnd), GetSaveFileName(choice));
  // A save counts as done only if the slot also reloads without error. Both failures take the same
  // path.
  if (!err) err = dataSet.ReloadSlot(choice);
  if (err) {
    Warn(err->text);
    Tell(SaveFailedMessage);
    return;
  }
  PlaySE(SeLevelUP);
}

void SaveLoadScene::DeleteChoice() {
  dialogueState = SaveLoadDialogueNone;
  auto err = dataSet.DeleteSlot(choice);
  // Reloaded even after a failed delete, so the row shows the file as it now stands. The reload's
  // own result is not checked.
  dataSet.ReloadSlot(choice);  // shows what the file holds now
  if (err) {
    Warn(err->text);
    Tell(DeleteFailedMessage);
    return;
  }
  PlaySE(SeDelete);
}

void SaveLoadScene::Tell(std::string_view text) {
  // The message state overrides whatever dialog was open. Only A or B closes it.
  dialogueState = SaveLoadDialogueMessage;
  message = std::string(text);
  PlaySE(SeUnable);
}

void SaveLoadScene::PerformLoad() {
  if (loaded_) return;
  loaded_ = true;
  auto d = dataSet.slot[static_cast<std::size_t>(choice)];
  // The rows let A confirm a load only on a filled slot, and the slot is read again here at load
  // time.
  if (!d) Unreachable("save screen: load of an empty slot");
  LoadSaveData(*d);
}

std::string SaveLoadScene::TitleText(int i) const {
  const auto& d = dataSet.slot[static_cast<std::size_t>(i)];
  if (!d) return "NO DATA";
  const int64 n = d->State->CurrentChapterIndex;
  // Shows the chapter number and its title, followed by a cleared mark when the save was made
  // cleared.
  std::string s = Sprintf("第%d章　%s", n, GetChapterInfo(n).title);
  if (d->Cleared) s += "　クリア";
  return s;
}

std::string SaveLoadScene::DateText(int i) const {
  const auto& d = dataSet.slot[static_cast<std::size_t>(i)];
  return d ? FormatSaveDate(d->Date) : "";
}

std::string SaveLoadScene::DialogueText() const {
  // Checked in order: message, delete, load, then save, which reads as an overwrite when the slot
  // is filled.
  if (dialogueState == SaveLoadDialogueMessage) return message;
  if (dialogueState == SaveDeleteDialogueOK || dialogueState == SaveDeleteDialogueCancel) {
    return Sprintf("スロット%dを削除します。よろしいですか？", choice);
  }
  if (!isSave) return Sprintf("スロット%dをロードします。よろしいですか？", choice);
  if (dataSet.slot[static_cast<std::size_t>(choice)]) {
    return Sprintf("スロット%dに上書きセーブします。よろしいですか？", choice);
  }
  return Sprintf("スロット%dにセーブします。よろしいですか？", choice);
}

void SaveLoadScene::Draw(platform::Image& screen) {
  // Created once at full screen size, then cleared each frame.
  if (pseudoScreen.IsEmpty()) pseudoScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
  pseudoScreen.Clear();
  pseudoScreen.DrawImage(data::LoadImage(isSave ? data::SaveBackground : data::LoadBackground), {});

  platform::Face& face = GetGennoMinchoFont(24);
  const platform::Image& cursor = data::LoadImage(data::CursorRight);
  for (int i = 0; i < SaveSlotCount; ++i) {
    const int r = i * RowHeight;
    platform::Color c = Gray;
    if (i == choice) {
      c = Vermilion;
      platform::DrawImageOptions op;
      op.geoM.Translate(CursorRightEdge - cursor.Width(), r + CursorMiddle - cursor.Height() / 2);
      // Tints the row cursor: green is halved and blue cut to a fifth.
      op.colorScale.Scale(1, 0.5f, 0.2f, 1);
      pseudoScreen.DrawImage(cursor, op);
    }
    if (t > 0) {
      platform::DrawText(pseudoScreen, TitleText(i), face, TitleX, r + RowBaseline, c);
      platform::DrawText(pseudoScreen, DateText(i), face, DateX, r + RowBaseline, c);
    }
  }

  if (dialogueState != SaveLoadDialogueNone) {
    platform::DrawImageOptions op;
    op.geoM.Translate(DialogueX, DialogueY);
    pseudoScreen.DrawImage(data::LoadImage(data::Narration), op);
    platform::DrawText(pseudoScreen, DialogueText(), face, MessageX, MessageY, Indigo);
  }
  // The options are drawn for the four confirm states, but not for the message.
  if (dialogueState != SaveLoadDialogueNone && dialogueState != SaveLoadDialogueMessage) {
    const bool okChosen = dialogueState == SaveLoadDialogueOK || dialogueState == SaveDeleteDialogueOK;
    auto option = [&](std::string_view text, int x, bool chosen) {
      const platform::TextBounds b = platform::BoundString(face, text);
      // Puts the text's bounds centre on OptionMiddle: bounds of -20 to 4 give y = 432 + 8 = 440.
      const int y = OptionMiddle - (b.minY + b.maxY) / 2;
      platform::DrawText(pseudoScreen, text, face, x, y, chosen ? Black : Indigo);
      if (chosen) {
        platform::DrawImageOptions cop;
        // The cursor's left edge sits OptionCursorGap pixels left of the option, scaled to black.
        cop.geoM.Translate(x - OptionCursorGap, OptionMiddle - cursor.Height() / 2);
        cop.colorScale.Scale(0, 0, 0, 1);
        pseudoScreen.DrawImage(cursor, cop);
      }
    };
    option("OK", OptionOKX, okChosen);
    option("キャンセル", OptionCancelX, !okChosen);
  }

  platform::DrawImageOptions op;
  if (fadeOut) {
    // f falls from 1 at t2 = 0 to 0 at FadeOutTime; halfway it is 0.5. Alpha stays 1, so the
    // picture darkens to black.
    const auto f = static_cast<float>(1.0 - static_cast<double>(t2) / FadeOutTime);
    op.colorScale.Scale(f, f, f, 1);
  }
  screen.DrawImage(pseudoScreen, op);
}

std::shared_ptr<Scene> NewSaveLoadScene(bool isSave, bool chapterEnd, std::shared_ptr<Scene> lastScene) {
  return std::make_shared<SaveLoadScene>(isSave, chapterEnd, std::move(lastScene));
}

}  // namespace vs
