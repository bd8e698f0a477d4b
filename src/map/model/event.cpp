/*
 * Both event kinds mark themselves fired before acting, so an action that re-enters the event
 * chain cannot fire the same event twice. An event with no condition set never fires.
 */
#include "map/model/event.h"

namespace vs {

bool EventBase::Occur(GlobalMapScene&) {
  hasOccurred = true;
  if (makeScene) g.scene = makeScene();
  return true;
}

void EventBase::Reset(GlobalMapScene&) { hasOccurred = false; }

bool EventBase::WillOccur(GlobalMapScene& m) {
  if (hasOccurred) return false;
  return pred ? pred(m) : false;
}

bool EventFunc::Occur(GlobalMapScene& m) {
  hasOccurred = true;
  if (fun) fun(m);
  return true;
}

void EventFunc::Reset(GlobalMapScene&) { hasOccurred = false; }

bool EventFunc::WillOccur(GlobalMapScene& m) {
  if (hasOccurred) return false;
  return pred ? pred(m) : false;
}

}  // namespace vs
