// HttpFetch: one blocking http(s) request with libcurl, for code already on a worker thread;
// libcurl is loaded by the first request. Only http and https are allowed, redirects included;
// total time is limited. Any thread except the main thread (it blocks).
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpRequest {
  std::string url;
  // Sent as a JSON POST body when set; a GET otherwise.
  std::optional<std::string> jsonBody;
  long timeoutSeconds = 10;
  // Larger responses are cut off with an error.
  size_t maxBytes = 4 * 1024 * 1024;
  // When set, the request gives up (with an error) within about a second of it turning true:
  // the game is quitting and nobody waits for the answer any more.
  std::shared_ptr<const std::atomic<bool>> cancel;
};

// The response body of a 2xx answer. Throws std::runtime_error naming the URL and the reason
// (bad scheme, libcurl missing, network error, timeout, HTTP status, too large, cancelled).
[[nodiscard]] std::string HttpFetch(const HttpRequest& request);

// True when the text starts with "http://" or "https://" (any case).
[[nodiscard]] bool IsHttpUrl(std::string_view text);

}  // namespace engine
