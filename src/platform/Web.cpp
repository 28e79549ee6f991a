#include "platform/Web.h"

#include <curl/curl.h>
#include <dlfcn.h>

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

namespace {
// libcurl is opened on the first request rather than linked: with it and its
// TLS libraries mapped at start-up, a run that never fetches anything (most
// of them) would carry some twenty more libraries and megabytes of memory.
struct Curl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*init)() = nullptr;
  CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*perform)(CURL*) = nullptr;
  void (*cleanup)(CURL*) = nullptr;
  const char* (*strerror)(CURLcode) = nullptr;
  std::string error;  // why it could not be opened, else empty
};

template <typename F>
bool Find(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

// Once, on the main thread, before the first worker uses curl.
const Curl& OpenCurl() {
  static const Curl curl = [] {
    Curl c;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      c.error = std::string("web requests need libcurl: ") + (why ? why : "libcurl.so.4 not found");
      return c;
    }
    if (!Find(lib, "curl_global_init", c.globalInit) || !Find(lib, "curl_easy_init", c.init) ||
        !Find(lib, "curl_easy_setopt", c.setopt) || !Find(lib, "curl_easy_perform", c.perform) ||
        !Find(lib, "curl_easy_cleanup", c.cleanup) ||
        !Find(lib, "curl_easy_strerror", c.strerror)) {
      c.error = "web requests need libcurl: libcurl.so.4 lacks a function the game uses";
      c.init = nullptr;
      return c;
    }
    if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      c.error = "web requests need libcurl: it could not be set up";
      c.init = nullptr;
    }
    return c;
  }();
  return curl;
}
}  // namespace

CurlWeb::CurlWeb(long timeoutSeconds) : timeout_(timeoutSeconds) {}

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
  const Curl& lib = OpenCurl();
  auto reply = std::make_shared<WebReply>();
  if (!lib.init) {
    reply->Finish(false, {}, lib.error);
    return reply;
  }
  const long timeoutMs = std::max(1L, limits.timeoutMs);
  const size_t maxBody = limits.maxBody;
  std::lock_guard<std::mutex> lock(mutex_);
  // Finished workers are joined here (erasing joins), so the list stays short.
  std::erase_if(workers_, [](const Worker& w) { return w.reply->Done(); });
  workers_.push_back({reply, std::jthread([&lib, reply, url, timeoutMs, maxBody] {
                        CURL* curl = lib.init();
                        if (!curl) return reply->Finish(false, {}, "cannot start a web request");
                        Body body;
                        body.cap = maxBody;
                        char error[CURL_ERROR_SIZE] = {0};
                        lib.setopt(curl, CURLOPT_URL, url.c_str());
                        lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);
                        lib.setopt(curl, CURLOPT_FAILONERROR, 1L);
                        lib.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
                        lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
                        lib.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                        lib.setopt(curl, CURLOPT_MAXREDIRS, 5L);
                        lib.setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
                        lib.setopt(curl, CURLOPT_WRITEFUNCTION, Append);
                        lib.setopt(curl, CURLOPT_WRITEDATA, &body);
                        lib.setopt(curl, CURLOPT_ERRORBUFFER, error);
                        const CURLcode rc = lib.perform(curl);
                        lib.cleanup(curl);
                        if (rc != CURLE_OK)
                          reply->Finish(false, {}, error[0] ? error : lib.strerror(rc));
                        else
                          reply->Finish(true, std::move(body.bytes), {});
                      })});
  return reply;
}

}  // namespace eng
