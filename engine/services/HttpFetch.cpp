// HttpFetch on libcurl's easy interface. Any thread but the main one.
#include "engine/services/HttpFetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/TextCompare.h"

namespace engine {
namespace {

struct Body {
  std::string text;
  size_t maxBytes = 0;
  bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t bytes = size * count;
  if (body->text.size() + bytes > body->maxBytes) {
    body->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, bytes);
  return bytes;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool IsHttpUrl(std::string_view text) {
  return StartsWithIgnoreCase(text, "http://") || StartsWithIgnoreCase(text, "https://");
}

std::string HttpFetch(const HttpRequest& request) {
  if (!IsHttpUrl(request.url))
    throw std::runtime_error(fmt::format("{}: only http and https addresses can be fetched", request.url));
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw std::runtime_error("libcurl could not start a request");
  Body body;
  body.maxBytes = request.maxBytes;
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, request.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  if (request.jsonBody) {
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.jsonBody->c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.jsonBody->size()));
  }

  const CURLcode result = curl_easy_perform(c);
  if (body.tooLarge)
    throw std::runtime_error(fmt::format("{}: the response is larger than {} bytes", request.url, request.maxBytes));
  if (result != CURLE_OK)
    throw std::runtime_error(fmt::format("{}: {}", request.url, error[0] != '\0' ? error : curl_easy_strerror(result)));
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) throw std::runtime_error(fmt::format("{}: HTTP status {}", request.url, status));
  return std::move(body.text);
}

}  // namespace engine
