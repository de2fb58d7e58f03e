// A clipboard manager of the test's own: owns CLIPBOARD_MANAGER and, asked to
// SAVE_TARGETS, copies the clipboard's UTF8_STRING text and serves it itself
// from then on, as desktop clipboard managers do. Or it misbehaves as real
// ones have been seen to: it reads the text but never answers the save
// (xfce4-clipman), or it answers that it saved nothing.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "X11Support.h"

// Claims the manager selection on a connection of its own and answers selection requests from a
// background thread until destroyed. A save request makes that thread fetch the text from the
// clipboard's current owner and, when the answer is Saves, take the clipboard over, so that later
// requests for the text are served from the stored copy. The test's thread follows progress
// through an atomic flag, raised only once the text is stored.
class FakeClipboardManager {
 public:
  enum class Answer { Saves, NeverAnswers, Refuses };
  explicit FakeClipboardManager(Answer answer = Answer::Saves) : answer_(answer) {
    c_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    manager_ = InternAtom(c_, "CLIPBOARD_MANAGER");
    clipboard_ = InternAtom(c_, "CLIPBOARD");
    saveTargets_ = InternAtom(c_, "SAVE_TARGETS");
    utf8_ = InternAtom(c_, "UTF8_STRING");
    targets_ = InternAtom(c_, "TARGETS");
    property_ = InternAtom(c_, "FAKE_MANAGER_DATA");
    xcb_set_selection_owner(c_, window_, manager_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    // Started last, since Run uses the window and the atoms. It is not in the initialiser list
    // because stop_, saved_ and text_ are declared after thread_ and would not be initialised yet.
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeClipboardManager() {
    // Set before the wake event is sent: the other way round, Run could handle the event, find
    // stop_ still false and block again.
    stop_ = true;
    // Wake the event loop with an event to ourselves.
    xcb_client_message_event_t wake{};
    wake.response_type = XCB_CLIENT_MESSAGE;
    wake.window = window_;
    wake.format = 32;
    // With an empty event mask the server delivers to the client that created the window, which is
    // this connection.
    xcb_send_event(c_, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&wake));
    xcb_flush(c_);
    // Run uses the connection until it returns, so the join comes before the disconnect.
    thread_.join();
    xcb_disconnect(c_);
  }
  bool Saved() const { return saved_; }
  std::string Text() const { return text_; }

 private:
  // Tells the requestor its request is finished. XCB_ATOM_NONE as the property means refusal;
  // otherwise any data must already be in the property.
  void Notify(const xcb_selection_request_event_t* req, xcb_atom_t property) {
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = req->time;
    n.requestor = req->requestor;
    n.selection = req->selection;
    n.target = req->target;
    n.property = property;
    char wire[32] = {};  // the server copies 32 bytes whatever the event
    std::memcpy(wire, &n, sizeof n);
    xcb_send_event(c_, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, wire);
    xcb_flush(c_);
  }
  // Fetches the clipboard's text from its owner.
  void Fetch() {
    xcb_convert_selection(c_, window_, clipboard_, utf8_, property_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
      // The top bit marks events sent by another client, as a selection owner's answer is: 159
      // masked with 0x7F gives 31, XCB_SELECTION_NOTIFY.
      const bool done = (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
      std::free(e);
      if (done) break;
    }
    // The length counts 32-bit units, so up to 262144 bytes are read, and a property read whole is
    // deleted. If the owner refused, there is no property and the text becomes empty.
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 1, window_, property_, XCB_ATOM_ANY, 0, 1 << 16), nullptr);
    if (r) {
      text_.assign(static_cast<const char*>(xcb_get_property_value(r)), static_cast<size_t>(xcb_get_property_value_length(r)));
      std::free(r);
    }
  }
  void Run() {
    while (!stop_) {
      xcb_generic_event_t* e = xcb_wait_for_event(c_);
      // Null means the connection has failed, so no further event can come.
      if (!e) break;
      if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        auto* req = reinterpret_cast<xcb_selection_request_event_t*>(e);
        if (req->selection == manager_ && req->target == saveTargets_) {
          if (answer_ == Answer::Refuses) {
            Notify(req, XCB_ATOM_NONE);
          } else {
            // NeverAnswers also gets this far: it reads the text, then leaves the requestor
            // without a notification.
            Fetch();
            if (answer_ == Answer::Saves) {
              // Ownership is requested before the answer goes out on the same connection, so a
              // program that exits on the answer leaves the clipboard already taken over.
              xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
              saved_ = true;
              Notify(req, req->property);
            }
          }
        } else if (req->selection == clipboard_ && req->target == utf8_) {
          // The data is written before the notification, which is the requestor's signal to read
          // it.
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, req->requestor, req->property, utf8_, 8,
                              static_cast<uint32_t>(text_.size()), text_.data());
          Notify(req, req->property);
        } else if (req->selection == clipboard_ && req->target == targets_) {
          const xcb_atom_t list[] = {targets_, utf8_};
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, req->requestor, req->property, XCB_ATOM_ATOM, 32, 2, list);
          Notify(req, req->property);
        } else {
          Notify(req, XCB_ATOM_NONE);
        }
      }
      std::free(e);
    }
  }

  const Answer answer_;
  xcb_connection_t* c_;
  xcb_window_t window_;
  xcb_atom_t manager_, clipboard_, saveTargets_, utf8_, targets_, property_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> saved_{false};
  std::string text_;
};
