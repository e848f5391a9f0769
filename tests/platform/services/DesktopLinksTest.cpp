/*
 * Checks which links DesktopLinks accepts and how an accepted one reaches the system handler. A
 * refused link prints one line and is not recorded; an accepted one is recorded and, where a
 * handler is given, passed to its program as a single argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/DesktopLinks.h"
#include "platform/services/SystemHandler.h"
#include "tests/platform/services/FakeOpener.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::FakeOpener;
using testing_support::TempDir;
using testing_support::WaitForText;

TEST(DesktopLinks, OnlyHttpAndHttpsLinksAreOpenedAndEachRefusalIsOneLine) {
  // Scheme case does not matter, but the scheme must start the link, a host must follow the
  // slashes, and a space or newline anywhere refuses it.
  const struct {
    const char* link;
    bool opened;
  } cases[] = {
      {"https://play.example.com/store/apps/details?id=com.plinkora", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/Page", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-x", false},
      {"--help https://example.com", false},
      {"-https://example.com", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com\n--new-window", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"ftp://example.com", false},
      {"httpx://example.com", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // Made anew for each case, so Opened holds this link or nothing. With a null handler Open
    // still returns true for a good link.
    DesktopLinks links(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(links.Open(c.link), c.opened);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.opened) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(links.Opened(), std::vector<std::string>{c.link});
    } else {
      EXPECT_TRUE(err.starts_with("plinkora: refused to open '")) << err;
      // The first newline must be the last character. The case with a newline inside the link
      // would fail here if the link were echoed raw.
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
      EXPECT_TRUE(links.Opened().empty());
    }
  }
}

TEST(DesktopLinks, TheHandlerGetsTheLinkAsOneArgumentWithNoShellInBetween) {
  TempDir dir;
  SystemHandler handler(FakeOpener(dir).string());
  DesktopLinks links(&handler);
  // A shell would run the touch and create pwned. The link uses ${IFS} because a real space would
  // get it refused before any handler ran.
  const std::string link =
      "https://example.com/a?b=1&c=$(touch${IFS}" + (dir / "pwned").string() + ")";
  ASSERT_TRUE(links.Open(link));
  EXPECT_EQ(WaitForText(dir / "fake-open.args"), link + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

  SystemHandler missing("plinkora-no-such-program");
  DesktopLinks broken(&missing);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(broken.Open("https://example.com"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot start plinkora-no-such-program"), std::string::npos) << err;
}

}  // namespace
}  // namespace plk
