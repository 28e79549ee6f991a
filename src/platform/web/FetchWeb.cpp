/*
 * Runs GET requests through emscripten's fetch and puts each outcome into a WebReply shared with
 * the caller. An accepted request lives on the heap, reachable from the fetch's userData and
 * listed in running_, until a callback brings it to Done, which also unlists and deletes it. If
 * the FetchWeb goes first, its destructor clears the owner pointers, so a late callback does not
 * touch the dead object.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/Web.h"

namespace eng {

struct FetchWeb::Request {
  FetchWeb* owner;
  std::shared_ptr<WebReply> reply;
  size_t maxBody;

  static void Done(emscripten_fetch_t* f, bool ok) {
    auto* r = static_cast<Request*>(f->userData);
    if (r->owner) {
      // The limit is checked once the whole body is in memory; exactly maxBody bytes still pass.
      if (ok && f->status >= 200 && f->status < 300 && f->numBytes <= r->maxBody) {
        r->reply->Finish(true, std::string(f->data, static_cast<size_t>(f->numBytes)), {});
      } else if (ok && f->numBytes > r->maxBody) {
        r->reply->Finish(false, {}, "the answer is larger than " + std::to_string(r->maxBody) + " bytes");
      } else {
        // status 0: no answer at all (offline, refused, timed out, blocked).
        r->reply->Finish(false, {},
                         f->status == 0 ? std::string("no answer")
                                        : "HTTP " + std::to_string(f->status) + " " + f->statusText);
      }
      auto& list = r->owner->running_;
      list.erase(std::remove(list.begin(), list.end(), r), list.end());
    }
    emscripten_fetch_close(f);
    delete r;
  }
};

FetchWeb::~FetchWeb() {
  // Answers still on their way land in requests that no longer have an owner.
  for (Request* r : running_) r->owner = nullptr;
}

std::shared_ptr<WebReply> FetchWeb::Get(const std::string& url) {
  WebLimits limits;
  // The default 15 seconds become 15000 ms.
  limits.timeoutMs = timeout_ * 1000;
  return Get(url, limits);
}

std::shared_ptr<WebReply> FetchWeb::Get(const std::string& url, const WebLimits& limits) {
  auto reply = std::make_shared<WebReply>();
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    // This reply comes back already finished, and no request is listed for it.
    reply->Finish(false, {}, "not a web address");
    return reply;
  }
  auto* request = new Request{this, reply, limits.maxBody};
  // Listed before the fetch starts, so that Done finds it whenever the callback comes.
  running_.push_back(request);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // At least 1 ms: a negative limit would turn into a huge unsigned one.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, limits.timeoutMs));
  // The callbacks are plain function pointers and capture nothing, so the request travels here.
  attr.userData = request;
  attr.onsuccess = [](emscripten_fetch_t* f) { Request::Done(f, true); };
  attr.onerror = [](emscripten_fetch_t* f) { Request::Done(f, false); };
  emscripten_fetch(&attr, url.c_str());
  return reply;
}

}  // namespace eng
