// Tests of the application service: which addresses may be opened and how the handler is
// started (through an injected launcher, so no browser ever starts), and Quit.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Passes addresses to OpenURL and checks both the command handed to the launcher and the warnings
// logged. The fixture's launcher stores each argument list in launched and reports success, so a
// test can compare the exact command or prove that none was issued. Quit is checked through the
// world the fixture provides, which records the request.
class ApplicationTest : public testing::TestWorld {
 protected:
  std::vector<std::vector<std::string>> launched;
  // Members are built in declaration order and destroyed in reverse, so launched exists for as
  // long as app and its launcher can use it.
  LocalApplication app{ApplicationOptions{.version = "2.3.4", .launcher = [this](const std::vector<std::string>& argv) {
                                            launched.push_back(argv);
                                            return true;
                                          }}};
};

TEST_F(ApplicationTest, OpensAllowedSchemesAsOneArgument) {
  // The quotes and ampersand must reach the handler unchanged as part of one argument, and the
  // upper-case entry shows that the scheme is matched without regard to case.
  const char* allowed[] = {"https://example.org/a?b=c&d='e'", "http://example.org", "HTTPS://EXAMPLE.ORG",
                           "market://details?id=org.railwarden.game", "mailto:team@example.org"};
  for (const char* url : allowed) {
    SCOPED_TRACE(url);
    launched.clear();
    EXPECT_TRUE(app.OpenURL(url));
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
  }
}

TEST_F(ApplicationTest, RefusesOtherAddressesWithAWarning) {
  // The near misses matter most: "https:" has nothing after the scheme, a leading dash could be
  // read as an option, and "httpx" and "xhttps" would pass a loose prefix or substring match.
  const char* refused[] = {"",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "-x",
                           "--help https://example.org",
                           "https:",
                           "example.org",
                           "ftp://example.org",
                           "https://example.org/\nrm",
                           "https://example.org/a b",
                           "httpx://example.org",
                           "xhttps://example.org"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // A new capture for each address keeps an earlier refusal's warning from satisfying this
    // check.
    ScopedLogCapture capture;
    EXPECT_FALSE(app.OpenURL(url));
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "OpenURL refused"));
  }
  EXPECT_TRUE(launched.empty()) << "nothing may be started for a refused address";
}

TEST_F(ApplicationTest, ReportsLauncherFailure) {
  // The address is allowed here, so the false result comes from the launcher, and the warning
  // differs from that of a refusal.
  LocalApplication failing(ApplicationOptions{.launcher = [](const std::vector<std::string>&) { return false; }});
  ScopedLogCapture capture;
  EXPECT_FALSE(failing.OpenURL("https://example.org"));
  EXPECT_TRUE(capture->Contains(LogLevel::Warning, "could not start"));
}

TEST_F(ApplicationTest, FactsAndQuit) {
  EXPECT_EQ(app.Version(), "2.3.4");
  EXPECT_EQ(LocalApplication().Version(), "1.0.0");
  EXPECT_EQ(app.Identifier(), "org.railwarden.game");
  EXPECT_EQ(app.Platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(app.TargetFrameRate(), -1);
  app.SetTargetFrameRate(30);
  EXPECT_EQ(app.TargetFrameRate(), 30);
  EXPECT_FALSE(world->QuitRequested());
  app.Quit();
  EXPECT_TRUE(world->QuitRequested());
}

}  // namespace
}  // namespace engine
