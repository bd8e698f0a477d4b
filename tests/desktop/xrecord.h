#pragma once
// What one client of an X display asks of it, as the display server sees it
// (its RECORD extension): the desktop tests and bench_window count the game's
// size requests and the requests it waits on.
#include <poll.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// Last: Xlib's macros (None, Status, True) would break other headers.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace vs::desk {

// What one client asks of the display, as the display server sees it (its
// RECORD extension): the size requests it makes of its window, and the
// requests that wait for a reply. Ready only once the server is seen to
// record: a marker request of its own has come back through the recording.
class RequestRecord {
 public:
  RequestRecord(const std::string& display, Window w) : window_(w) {
    control_ = XOpenDisplay(display.c_str());
    data_ = XOpenDisplay(display.c_str());
    if (!control_ || !data_) return;
    // The ids a client may make share its base; Xlib keeps the mask in its
    // fourth private field (resource_mask).
    const XID mask = reinterpret_cast<_XPrivDisplay>(control_)->private4;
    base_ = w & ~mask;
    marker_ = XCreateSimpleWindow(control_, DefaultRootWindow(control_), 0, 0, 1, 1, 0, 0, 0);
    markerBase_ = marker_ & ~mask;
    XRecordClientSpec clients[2] = {w, marker_};
    // Every core request but the picture uploads (large, and never waiting),
    // every reply.
    XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
    ranges[0]->core_requests.first = 1;
    ranges[0]->core_requests.last = X_PutImage - 1;
    ranges[0]->core_replies.first = 1;
    ranges[0]->core_replies.last = 127;
    ranges[0]->ext_replies.ext_major.first = 128;
    ranges[0]->ext_replies.ext_major.last = 255;
    ranges[0]->ext_replies.ext_minor.first = 0;
    ranges[0]->ext_replies.ext_minor.last = 65535;
    ranges[1]->core_requests.first = X_PutImage + 1;
    ranges[1]->core_requests.last = 127;
    context_ = XRecordCreateContext(control_, 0, clients, 2, ranges, 2);
    XFree(ranges[0]);
    XFree(ranges[1]);
    XSync(control_, False);
    if (!context_) return;
    thread_ = std::thread([this] {
      XRecordEnableContextAsync(data_, context_, &RequestRecord::Seen, reinterpret_cast<XPointer>(this));
      while (!stop_) {
        XRecordProcessReplies(data_);
        pollfd p{ConnectionNumber(data_), POLLIN, 0};
        poll(&p, 1, 20);
      }
    });
    // A request sent before the recording began is never seen: ask until one is.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seenMarker_ && std::chrono::steady_clock::now() < end) {
      XResizeWindow(control_, marker_, 2, 2);
      XFlush(control_);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    count_ = 0;
    replies_ = 0;
  }
  ~RequestRecord() {
    stop_ = true;
    if (context_) XRecordDisableContext(control_, context_);
    if (control_) XFlush(control_);
    if (thread_.joinable()) thread_.join();
    if (context_) XRecordFreeContext(control_, context_);
    if (data_) XCloseDisplay(data_);
    if (control_) XCloseDisplay(control_);
  }
  bool Ready() const { return context_ != 0 && seenMarker_; }
  // Size requests of the window since the recording began.
  int Count() const { return count_; }
  // Requests that waited for a reply, and what they were.
  int Replies() const { return replies_; }
  std::string RepliedTo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& [op, n] : repliedOps_) {
      out += std::string(out.empty() ? "" : ", ") + (op < 128 ? "core request " : "extension ") + std::to_string(op) + " x" +
             std::to_string(n);
    }
    return out.empty() ? "none" : out;
  }
  void Restart() {
    count_ = 0;
    replies_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    repliedOps_.clear();
  }

 private:
  static void Seen(XPointer self, XRecordInterceptData* data) {
    auto* me = reinterpret_cast<RequestRecord*>(self);
    if (data->data && data->category == XRecordFromClient) {
      const auto* req = reinterpret_cast<const xReq*>(data->data);
      if (data->id_base == me->markerBase_ && req->reqType == X_ConfigureWindow) me->seenMarker_ = true;
      if (data->id_base == me->base_) {
        std::lock_guard<std::mutex> lock(me->mutex_);
        me->ops_[data->client_seq & 0xffff] = req->reqType;
        if (req->reqType == X_ConfigureWindow) {
          const auto* cw = reinterpret_cast<const xConfigureWindowReq*>(data->data);
          if (cw->window == me->window_ && (cw->mask & (CWWidth | CWHeight))) me->count_ += 1;
        }
      }
    } else if (data->data && data->category == XRecordFromServer && data->id_base == me->base_ && data->data[0] == X_Reply) {
      me->replies_ += 1;
      std::lock_guard<std::mutex> lock(me->mutex_);
      const auto at = me->ops_.find(data->client_seq & 0xffff);
      me->repliedOps_[at == me->ops_.end() ? 128 : at->second] += 1;
    }
    XRecordFreeData(data);
  }

  Window window_;
  XID base_ = 0, markerBase_ = 0;
  Window marker_ = 0;
  Display* control_ = nullptr;
  Display* data_ = nullptr;
  XRecordContext context_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false}, seenMarker_{false};
  std::atomic<int> count_{0}, replies_{0};
  mutable std::mutex mutex_;
  std::map<unsigned long, int> ops_;         // sequence number -> core opcode
  std::map<int, int> repliedOps_;            // opcode (128: an extension's) -> replies
};

}  // namespace vs::desk
