#pragma once
// Chapter events: one-shot triggers held in order by the map scene. The map
// fires the first pending event whose condition holds; firing installs a
// scene or runs a function on the map.
#include <functional>
#include <memory>

#include "shell/main.h"

namespace vs {

class GlobalMapScene;

using EventPredicate = std::function<bool(GlobalMapScene&)>;

class Event {
 public:
  virtual ~Event() = default;
  // Marks the event fired and performs it; always true.
  virtual bool Occur(GlobalMapScene& m) = 0;
  // Marks it pending again.
  virtual void Reset(GlobalMapScene& m) = 0;
  // Pending and its condition holds (the condition is asked only while pending).
  virtual bool WillOccur(GlobalMapScene& m) = 0;
};

// Installs a scene. It keeps the way to make the scene rather than the scene,
// so a chain replayed after a restart starts each scene afresh (a scene does
// its one-time work on its first frame).
class EventBase : public Event {
 public:
  using SceneMaker = std::function<std::shared_ptr<Scene>()>;
  EventBase(EventPredicate pred, SceneMaker makeScene)
      : pred(std::move(pred)), makeScene(std::move(makeScene)) {}

  bool Occur(GlobalMapScene& m) override;
  void Reset(GlobalMapScene& m) override;
  bool WillOccur(GlobalMapScene& m) override;

  bool hasOccurred = false;
  EventPredicate pred;
  SceneMaker makeScene;
};

// Runs a function on the map; the function may install a scene itself.
class EventFunc : public Event {
 public:
  using Function = std::function<void(GlobalMapScene&)>;
  EventFunc(EventPredicate pred, Function fun) : pred(std::move(pred)), fun(std::move(fun)) {}

  bool Occur(GlobalMapScene& m) override;
  void Reset(GlobalMapScene& m) override;
  bool WillOccur(GlobalMapScene& m) override;

  bool hasOccurred = false;
  EventPredicate pred;
  Function fun;
};

// The condition that always holds.
inline bool alwaysTrue(GlobalMapScene&) { return true; }

}  // namespace vs
