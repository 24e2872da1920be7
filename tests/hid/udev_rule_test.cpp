// The shipped udev rule must match the ids the link looks for, in the form sysfs shows them:
// four lower-case hex digits (udev compares case-sensitively, so "21B8" would never match).
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "link/adapter_session.h"

namespace trimwerk {
namespace {

std::string sysfsHex(std::uint16_t id) {
  char digits[4];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, id, 16);
  EXPECT_EQ(error, std::errc{});
  const std::string text(digits, end);
  return std::string(4 - text.size(), '0') + text;
}

std::string ruleFile() {
  std::ifstream file(TRIMWERK_UDEV_RULE_FILE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(UdevRule, GrantsTheSeatUserAccessToBothAdapters) {
  const std::string rules = ruleFile();
  ASSERT_FALSE(rules.empty());
  for (const std::uint16_t product : {kProductWavepuck, kProductTuneCube}) {
    const std::string rule = "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + sysfsHex(kVendorId) +
                             "\", ATTRS{idProduct}==\"" + sysfsHex(product) +
                             "\", TAG+=\"uaccess\"\n";
    EXPECT_NE(rules.find(rule), std::string::npos) << rule;
  }
}

}  // namespace
}  // namespace trimwerk
