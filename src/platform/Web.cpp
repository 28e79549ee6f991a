#include "platform/Web.h"

#include <curl/curl.h>

namespace eng {
namespace {

size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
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
  auto reply = std::make_shared<WebReply>();
  const long timeout = timeout_;
  std::lock_guard<std::mutex> lock(mutex_);
  // Finished workers are joined here (erasing joins), so the list stays short.
  std::erase_if(workers_, [](const Worker& w) { return w.reply->Done(); });
  workers_.push_back({reply, std::jthread([reply, url, timeout] {
                        CURL* curl = curl_easy_init();
                        if (!curl) return reply->Finish(false, {}, "cannot start a web request");
                        std::string body;
                        char error[CURL_ERROR_SIZE] = {0};
                        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
                        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
                        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
                        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
                        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
                        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
                        const CURLcode rc = curl_easy_perform(curl);
                        curl_easy_cleanup(curl);
                        if (rc != CURLE_OK)
                          reply->Finish(false, {}, error[0] ? error : curl_easy_strerror(rc));
                        else
                          reply->Finish(true, std::move(body), {});
                      })});
  return reply;
}

}  // namespace eng
