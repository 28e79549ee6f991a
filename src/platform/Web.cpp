#include "platform/Web.h"

#include <curl/curl.h>

#include <algorithm>

namespace eng {
namespace {

struct Body {
  std::string bytes;
  size_t cap = 0;
};

size_t Append(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<Body*>(out);
  const size_t n = size * count;
  // Returning less than was handed ends the transfer with a write error.
  if (n > body->cap - std::min(body->cap, body->bytes.size())) return 0;
  body->bytes.append(data, n);
  return n;
}

}  // namespace

CurlWeb::CurlWeb(long timeoutSeconds) : timeout_(timeoutSeconds) {
  // Once, on the main thread, before any worker uses curl.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

CurlWeb::~CurlWeb() {
  std::lock_guard<std::mutex> lock(mutex_);
  workers_.clear();  // joins
}

std::shared_ptr<WebReply> CurlWeb::Get(const std::string& url) {
  WebLimits limits;
  limits.timeoutMs = timeout_ * 1000;
  return Get(url, limits);
}

size_t CurlWeb::Running() {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const Worker& w : workers_) n += !w.reply->Done();
  return n;
}

std::shared_ptr<WebReply> CurlWeb::Get(const std::string& url, const WebLimits& limits) {
  auto reply = std::make_shared<WebReply>();
  const long timeoutMs = std::max(1L, limits.timeoutMs);
  const size_t maxBody = limits.maxBody;
  std::lock_guard<std::mutex> lock(mutex_);
  // Finished workers are joined here (erasing joins), so the list stays short.
  std::erase_if(workers_, [](const Worker& w) { return w.reply->Done(); });
  workers_.push_back({reply, std::jthread([reply, url, timeoutMs, maxBody] {
                        CURL* curl = curl_easy_init();
                        if (!curl) return reply->Finish(false, {}, "cannot start a web request");
                        Body body;
                        body.cap = maxBody;
                        char error[CURL_ERROR_SIZE] = {0};
                        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
                        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
                        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
                        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
                        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
                        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
                        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
                        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
                        const CURLcode rc = curl_easy_perform(curl);
                        curl_easy_cleanup(curl);
                        if (rc != CURLE_OK)
                          reply->Finish(false, {}, error[0] ? error : curl_easy_strerror(rc));
                        else
                          reply->Finish(true, std::move(body.bytes), {});
                      })});
  return reply;
}

}  // namespace eng
