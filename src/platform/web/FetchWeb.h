// Plain web requests in the browser: GET through emscripten's fetch, answered
// on the main thread between frames (the browser's own event loop), so the
// game polls Done() exactly as it does on the desktop.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class FetchWeb : public IWeb {
 public:
  explicit FetchWeb(long timeoutSeconds = 15) : timeout_(timeoutSeconds) {}
  ~FetchWeb() override;
  FetchWeb(const FetchWeb&) = delete;
  FetchWeb& operator=(const FetchWeb&) = delete;
  std::shared_ptr<WebReply> Get(const std::string& url) override;
  std::shared_ptr<WebReply> Get(const std::string& url, const WebLimits& limits) override;
  // Requests not answered yet.
  size_t Running() const { return running_.size(); }

  struct Request;

 private:
  long timeout_;
  std::vector<Request*> running_;
  friend struct Request;
};

}  // namespace eng
