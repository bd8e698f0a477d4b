#pragma once
// The save and load screen over the ten slot files: pick a row, confirm in a
// dialog, save, load (after a fade to black) or delete.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "campaign/savedata.h"
#include "platform/image.h"
#include "shell/main.h"

namespace vs {

using SaveLoadDialogueState = std::int64_t;
constexpr SaveLoadDialogueState SaveLoadDialogueNone = 0;
constexpr SaveLoadDialogueState SaveLoadDialogueOK = 1;  // save or load, the named option highlighted
constexpr SaveLoadDialogueState SaveLoadDialogueCancel = 2;
constexpr SaveLoadDialogueState SaveDeleteDialogueOK = 3;  // delete
constexpr SaveLoadDialogueState SaveDeleteDialogueCancel = 4;
constexpr SaveLoadDialogueState SaveLoadDialogueMessage = 5;  // a failure told in one line; A or B closes it

inline constexpr std::string_view SaveFailedMessage = "セーブに失敗しました";
inline constexpr std::string_view DeleteFailedMessage = "削除に失敗しました";

class SaveLoadScene : public Scene {
 public:
  SaveLoadScene(bool isSave, bool chapterEnd, std::shared_ptr<Scene> lastScene)
      : isSave(isSave), chapterEnd(chapterEnd), lastScene(std::move(lastScene)) {}
  void Draw(platform::Image& screen) override;
  // Returns no error: a save or delete that fails is a warning, the unable
  // sound and a line in the dialog, and the game goes on.
  MaybeError Update() override;

  // The row texts of slot i.
  std::string TitleText(int i) const;
  std::string DateText(int i) const;
  // The dialog's question for the current state and slot, or its message.
  std::string DialogueText() const;

  std::int64_t t = 0;
  int choice = 0;
  bool isSave = false;
  bool chapterEnd = false;
  SaveSlotSet dataSet;
  SaveLoadDialogueState dialogueState = SaveLoadDialogueNone;
  std::shared_ptr<Scene> lastScene;
  bool fadeOut = false;
  platform::Image pseudoScreen;
  std::int64_t t2 = 0;
  std::string message;  // shown in SaveLoadDialogueMessage

 private:
  void UpdateRows();
  void UpdateDialogue();
  void Leave();
  void SaveToChoice();
  void DeleteChoice();
  void Tell(std::string_view text);
  void PerformLoad();
  bool loaded_ = false;
};

// isSave: the save screen, else the load screen. chapterEnd: opened at a
// chapter's end (lastScene is then the chapter's map, which leaving marks
// cleared). Leaving puts back lastScene. Callers treat null as "cannot open".
std::shared_ptr<Scene> NewSaveLoadScene(bool isSave, bool chapterEnd, std::shared_ptr<Scene> lastScene);

}  // namespace vs
