// Plain web requests: GET an address off the main thread; the main thread
// reads the answer when it is done (poll Done() each frame), so no callback
// ever runs on another thread.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class WebReply {
 public:
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Read only once Done().
  bool Ok() const { return ok_; }
  const std::string& Body() const { return body_; }
  const std::string& Error() const { return error_; }
  // The fetcher's side.
  void Finish(bool ok, std::string body, std::string error) {
    ok_ = ok;
    body_ = std::move(body);
    error_ = std::move(error);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  bool ok_ = false;
  std::string body_, error_;
};

// How long one request may take and how much of its body is read; a body
// past the cap ends the request as an error.
struct WebLimits {
  long timeoutMs = 15000;
  size_t maxBody = size_t{8} << 20;
};

class IWeb {
 public:
  virtual ~IWeb() = default;
  virtual std::shared_ptr<WebReply> Get(const std::string& url) = 0;
  // With limits of its own; a web without them ignores them.
  virtual std::shared_ptr<WebReply> Get(const std::string& url, const WebLimits& /*limits*/) { return Get(url); }
};

#if defined(__EMSCRIPTEN__)
}  // namespace eng
#include "platform/web/FetchWeb.h"
namespace eng {
using DefaultWeb = FetchWeb;
#else
// libcurl, one worker thread per request, http and https only (redirects
// too); an HTTP error status is an error. Destroying it waits for the
// requests under way (each has a timeout).
class CurlWeb : public IWeb {
 public:
  explicit CurlWeb(long timeoutSeconds = 15);
  ~CurlWeb() override;
  CurlWeb(const CurlWeb&) = delete;
  CurlWeb& operator=(const CurlWeb&) = delete;
  std::shared_ptr<WebReply> Get(const std::string& url) override;
  std::shared_ptr<WebReply> Get(const std::string& url, const WebLimits& limits) override;
  // Requests whose worker has not finished.
  size_t Running();

 private:
  long timeout_;
  std::mutex mutex_;
  struct Worker {
    std::shared_ptr<WebReply> reply;
    std::jthread thread;
  };
  std::vector<Worker> workers_;
};
using DefaultWeb = CurlWeb;
#endif

}  // namespace eng
