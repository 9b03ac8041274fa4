// HttpFetch on libcurl's easy interface, loaded on the first fetch: most runs read their remote
// configuration from a file and never need libcurl or the TLS, LDAP and SSH libraries it brings.
// Depends on SharedLibrary. Any thread but the main one.
#include "engine/services/HttpFetch.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/TextCompare.h"
#include "engine/services/SharedLibrary.h"

namespace engine {
namespace {

// The functions of libcurl a fetch calls.
struct Curl {
  // decltype does not evaluate its operand, so the header supplies the exact signatures without
  // the program linking to libcurl.
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_perform) easyPerform;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
};

Curl LoadCurl() {
  const SharedLibrary lib = SharedLibrary::Open("libcurl.so.4", "libcurl4", "fetching http(s) addresses");
  Curl curl{
      .globalInit = lib.Function<decltype(&curl_global_init)>("curl_global_init"),
      .easyInit = lib.Function<decltype(&curl_easy_init)>("curl_easy_init"),
      .easyCleanup = lib.Function<decltype(&curl_easy_cleanup)>("curl_easy_cleanup"),
      .easySetopt = lib.Function<decltype(&curl_easy_setopt)>("curl_easy_setopt"),
      .easyPerform = lib.Function<decltype(&curl_easy_perform)>("curl_easy_perform"),
      .easyGetinfo = lib.Function<decltype(&curl_easy_getinfo)>("curl_easy_getinfo"),
      .easyStrerror = lib.Function<decltype(&curl_easy_strerror)>("curl_easy_strerror"),
      .slistAppend = lib.Function<decltype(&curl_slist_append)>("curl_slist_append"),
      .slistFreeAll = lib.Function<decltype(&curl_slist_free_all)>("curl_slist_free_all"),
  };
  // Runs inside the initialisation of TheCurl's static, and so before the first easyInit.
  curl.globalInit(CURL_GLOBAL_DEFAULT);
  return curl;
}

// Loaded once, by the first fetch of the process; a failed load is retried by the next fetch.
const Curl& TheCurl() {
  // Concurrent first fetches wait here until one of them has finished loading.
  static const Curl curl = LoadCurl();
  return curl;
}

// Collect's state for one transfer; tooLarge lets HttpFetch tell the size limit from other write
// errors.
struct Body {
  std::string text;
  size_t maxBytes = 0;
  bool tooLarge = false;
};

// libcurl calls this once per received chunk; returning anything but the chunk's byte count ends
// the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t bytes = size * count;
  // With maxBytes 10 and 8 bytes held, a chunk of 2 is kept, while one of 3 is refused whole.
  if (body->text.size() + bytes > body->maxBytes) {
    body->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, bytes);
  return bytes;
}

// libcurl's progress callback, which it calls often while waiting, too: non-zero stops the transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Relaxed order is enough, as no other data is read on the strength of this flag.
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

bool IsHttpUrl(std::string_view text) {
  return StartsWithIgnoreCase(text, "http://") || StartsWithIgnoreCase(text, "https://");
}

std::string HttpFetch(const HttpRequest& request) {
  if (!IsHttpUrl(request.url))
    throw std::runtime_error(fmt::format("{}: only http and https addresses can be fetched", request.url));
  const Curl* api = nullptr;
  try {
    api = &TheCurl();
  } catch (const SharedLibraryError& e) {
    // Rethrown as std::runtime_error with the URL in front, like the other failures of a fetch.
    throw std::runtime_error(fmt::format("{}: {}", request.url, e.what()));
  }
  const Curl& lib = *api;
  // Cleanup goes through the loaded function pointer and runs on every exit, the throws below
  // included.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(lib.easyInit(), lib.easyCleanup);
  if (!curl) throw std::runtime_error("libcurl could not start a request");
  Body body;
  body.maxBytes = request.maxBytes;
  // Starts empty, so a first character of NUL later means libcurl wrote no details.
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, lib.slistFreeAll);

  CURL* c = curl.get();
  lib.easySetopt(c, CURLOPT_URL, request.url.c_str());
  lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // IsHttpUrl saw only the first address; this holds redirect targets to the same two schemes.
  lib.easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // The option function is variadic and converts nothing, so numeric options must be passed as
  // long.
  lib.easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easySetopt(c, CURLOPT_MAXREDIRS, 5L);
  lib.easySetopt(c, CURLOPT_TIMEOUT, request.timeoutSeconds);
  lib.easySetopt(c, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
  lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  lib.easySetopt(c, CURLOPT_WRITEFUNCTION, &Collect);
  lib.easySetopt(c, CURLOPT_WRITEDATA, &body);
  lib.easySetopt(c, CURLOPT_ERRORBUFFER, error);
  if (request.jsonBody) {
    // libcurl keeps only a pointer to the list, so `headers` owns it until the transfer is over.
    headers.reset(lib.slistAppend(nullptr, "Content-Type: application/json"));
    lib.easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Setting this turns the request into a POST; the text is not copied and must stay unchanged
    // until easyPerform returns.
    lib.easySetopt(c, CURLOPT_POSTFIELDS, request.jsonBody->c_str());
    // With an explicit size, libcurl does not measure the body up to its first NUL.
    lib.easySetopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.jsonBody->size()));
  }

  if (request.cancel) {
    lib.easySetopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    // The option takes a plain void pointer; Progress restores the const and only reads the flag.
    lib.easySetopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel.get()));
    // Progress reporting is off by default, and Progress would never be called without this.
    lib.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
  }

  const CURLcode result = lib.easyPerform(c);
  if (result == CURLE_ABORTED_BY_CALLBACK)
    throw std::runtime_error(fmt::format("{}: the request was given up, as the game stops", request.url));
  // Tested before the general case, which would report Collect's refusal as a mere write error.
  if (body.tooLarge)
    throw std::runtime_error(fmt::format("{}: the response is larger than {} bytes", request.url, request.maxBytes));
  if (result != CURLE_OK)
    throw std::runtime_error(fmt::format("{}: {}", request.url, error[0] != '\0' ? error : lib.easyStrerror(result)));
  long status = 0;
  lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // An HTTP error still counts as CURLE_OK, so the status needs its own test: 204 passes with an
  // empty body, 304 and 404 throw.
  if (status < 200 || status >= 300) throw std::runtime_error(fmt::format("{}: HTTP status {}", request.url, status));
  // A member of a local is not moved implicitly; without std::move the whole text would be copied.
  return std::move(body.text);
}

}  // namespace engine
