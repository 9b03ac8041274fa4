// Tests of http(s) fetches against a one-shot server on the loopback address (libcurl is opened
// by the first fetch), and of the error a missing run-time library gives.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/services/HttpFetch.h"
#include "engine/services/SharedLibrary.h"
#include "tests/support/CaseNames.h"

namespace engine {
namespace {

// Answers one request on 127.0.0.1 with a canned response, then closes; gives up after 5 s.
class OneShotServer {
 public:
  // Once this returns the socket is listening and its port is known, so a client may connect at
  // once, even before the thread reaches accept.
  explicit OneShotServer(std::string response) : _response(std::move(response)) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system for a free one; getsockname
    // then writes the chosen port back into address. Tests running side by side therefore don't
    // compete for a fixed port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(_listener, 1) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("no loopback socket for the test server");
    _port = ntohs(address.sin_port);
    // Started last, because Serve reads _listener and _response as soon as it runs.
    _thread = std::thread([this] { Serve(); });
  }
  // Joins before closing, since Serve may still be polling the listener. If no client ever
  // connects, the join takes up to the 5 s poll timeout.
  ~OneShotServer() {
    _thread.join();
    close(_listener);
  }
  // The thread holds this and the destructor closes the descriptor, so a copy would close the same
  // socket twice.
  OneShotServer(const OneShotServer&) = delete;
  OneShotServer& operator=(const OneShotServer&) = delete;

  [[nodiscard]] std::string Url(const std::string& path) const {
    return fmt::format("http://127.0.0.1:{}{}", _port, path);
  }
  // The request as received, after the fetch returned.
  [[nodiscard]] const std::string& Request() const { return _request; }

 private:
  // Waits for one connection, collects the request up to the end of its headers, then sends the
  // canned response whatever was asked.
  void Serve() {
    pollfd waiting{.fd = _listener, .events = POLLIN, .revents = 0};
    // poll returns 1 when the listener is ready, 0 on timeout and -1 on error; only the first may
    // go on to accept, which could otherwise block.
    if (poll(&waiting, 1, 5000) != 1) return;
    const int client = accept(_listener, nullptr, nullptr);
    if (client < 0) return;
    char buffer[4096];
    // A request can arrive in several pieces, so reading goes on until the blank line that ends
    // the headers. A GET has no body to wait for.
    while (_request.find("\r\n\r\n") == std::string::npos) {
      pollfd readable{.fd = client, .events = POLLIN, .revents = 0};
      if (poll(&readable, 1, 5000) != 1) break;
      const ssize_t n = read(client, buffer, sizeof buffer);
      // Zero means the client closed its side, and a negative value is a read error.
      if (n <= 0) break;
      _request.append(buffer, static_cast<size_t>(n));
    }
    (void)!write(client, _response.data(), _response.size());
    close(client);
  }

  std::string _response;
  int _listener = -1;
  int _port = 0;
  std::string _request;
  std::thread _thread;
};

TEST(HttpFetchTest, ReturnsTheBodyOfASuccessfulAnswer) {
  // Content-Length must match the body: {"ok":true} is 11 bytes.
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n{\"ok\":true}");
  const std::string url = server.Url("/config.json");
  std::string body;
  // Off the main thread, as its callers run it.
  std::thread([&] { body = HttpFetch({.url = url, .timeoutSeconds = 5}); }).join();
  EXPECT_EQ(body, "{\"ok\":true}");
  // rfind with position 0 can match only at the very start, so this is a prefix test on the
  // request line.
  EXPECT_EQ(server.Request().rfind("GET /config.json HTTP/1.1\r\n", 0), 0u) << server.Request();
}

// One canned answer, the size limit for the fetch and the text its error must contain. The label
// becomes the test's name.
struct FailedFetch {
  const char* label;
  std::string response;
  size_t maxBytes;
  const char* reason;
};

class HttpFetchFailureTest : public ::testing::TestWithParam<FailedFetch> {};

TEST_P(HttpFetchFailureTest, NamesTheAddressAndTheReason) {
  OneShotServer server(GetParam().response);
  const std::string url = server.Url("/remote");
  std::string message;
  // The exception is caught inside the thread, because one that leaves a thread function
  // terminates the program. If nothing is thrown, message stays empty and both checks below fail.
  std::thread([&] {
    try {
      (void)HttpFetch({.url = url, .timeoutSeconds = 5, .maxBytes = GetParam().maxBytes});
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
  }).join();
  EXPECT_NE(message.find(url), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

// Each case fails for one reason only: the 404 has an empty body, well under its limit, while the
// 200 carries 64 bytes against a limit of 16.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpFetchFailureTest,
    ::testing::Values(
        FailedFetch{"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 1024,
                    "HTTP status 404"},
        FailedFetch{"too large",
                    "HTTP/1.1 200 OK\r\nContent-Length: 64\r\nConnection: close\r\n\r\n" + std::string(64, 'x'), 16,
                    "larger than 16 bytes"}),
    [](const ::testing::TestParamInfo<FailedFetch>& info) {
      // The labels contain spaces, which test names may not, so they are converted first.
      return ::railwarden::testing::CaseName(info.param.label);
    });

// A request still waiting when the game stops gives up within about a second, not at its
// timeout: the world's teardown waits for the worker that runs it.
TEST(HttpFetchTest, ACancelledRequestGivesUpLongBeforeItsTimeout) {
  // Listens and never answers: the connection is made, the answer never comes.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // No accept follows: the system completes the connection into the listen queue, so the client
  // connects and is left waiting for an answer.
  ASSERT_TRUE(listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
              listen(listener, 1) == 0 && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
  const std::string url = fmt::format("http://127.0.0.1:{}/config.json", ntohs(address.sin_port));
  // Shared between this thread and the fetch, and atomic because one writes it while the other
  // reads it.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  std::string message;
  const auto start = std::chrono::steady_clock::now();
  std::thread fetch([&] {
    try {
      (void)HttpFetch({.url = url, .timeoutSeconds = 30, .cancel = cancel});
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
  });
  // Gives the fetch time to connect and start waiting, so that the flag interrupts a request under
  // way.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  cancel->store(true);
  // The join comes before message is read, and before the listener closes, which could end the
  // connection with a different error.
  fetch.join();
  close(listener);
  // The 5 s bound leaves room for a slow machine yet stays far below the 30 s timeout, so passing
  // shows that the flag ended the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(message.find(url), std::string::npos) << message;
  EXPECT_NE(message.find("given up"), std::string::npos) << message;
}

TEST(HttpFetchTest, OtherSchemesAreRefused) {
  try {
    (void)HttpFetch({.url = "file:///etc/passwd"});
    // Reached only if the call above returns without throwing; without it, a missing error would
    // pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("only http and https"), std::string::npos) << e.what();
  }
}

TEST(SharedLibraryTest, AMissingLibraryNamesItsPackageAndWhatNeedsIt) {
  try {
    (void)SharedLibrary::Open("libno-such-library.so.7", "libno-such7", "drawing the frame");
    ADD_FAILURE() << "no error";
  } catch (const SharedLibraryError& e) {
    const std::string message = e.what();
    // The message has to tell the user what needed the library, which file was sought and which
    // package to install.
    for (const char* part : {"drawing the frame", "libno-such-library.so.7", "install the libno-such7 package"})
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST(SharedLibraryTest, AMissingFunctionNamesTheLibrary) {
  const SharedLibrary libc = SharedLibrary::Open("libc.so.6", "libc6", "the test");
  // Finding a function that does exist shows that the lookup works, so the failure below is due to
  // the name alone.
  EXPECT_NE(libc.Function<int (*)(const char*)>("puts"), nullptr);
  try {
    (void)libc.Function<void (*)()>("no_such_function_here");
    ADD_FAILURE() << "no error";
  } catch (const SharedLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("libc.so.6 has no function no_such_function_here"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace engine
