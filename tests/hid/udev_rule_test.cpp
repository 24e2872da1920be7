// The shipped udev rule must match the ids the link looks for, in the form sysfs shows them:
// four lower-case hex digits (udev compares case-sensitively, so "21B8" would never match).
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "link/adapter_session.h"
#include "settings/number_text.h"

namespace trimwerk::hid {
namespace {

std::string sysfsHex(std::uint16_t id) {
  return settings::hexDigits(id, 4);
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
  for (const std::uint16_t product : {link::kProductWavepuck, link::kProductTuneCube}) {
    const std::string rule = "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" +
                             sysfsHex(link::kVendorId) + "\", ATTRS{idProduct}==\"" +
                             sysfsHex(product) + "\", TAG+=\"uaccess\"\n";
    EXPECT_NE(rules.find(rule), std::string::npos) << rule;
  }
}

// One key of a rule: `KEY{attr} OP "value"`.
struct RuleKey {
  std::string key;
  std::string op;
  std::string value;
};

// The rules of the file, one per line without comments; each as its keys in order. A line that
// is no list of keys gives an empty rule.
std::vector<std::vector<RuleKey>> parsedRules(const std::string& text) {
  static const std::regex kKey(
      R"re(\s*([A-Za-z_]+(?:\{[^}]*\})?)\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(,|$))re");
  std::vector<std::vector<RuleKey>> rules;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#')
      continue;
    std::vector<RuleKey> rule;
    auto begin = line.cbegin();
    std::smatch match;
    while (begin != line.cend() && std::regex_search(begin, line.cend(), match, kKey,
                                                     std::regex_constants::match_continuous)) {
      rule.push_back({match[1], match[2], match[3]});
      begin = match[0].second;
    }
    if (begin != line.cend())
      rule.clear();  // something that is no key: the test below refuses the line
    rules.push_back(rule);
  }
  return rules;
}

// The rule grants nothing but read and write, through the seat's uaccess tag, on the hidraw nodes
// of the two adapters: no MODE, OWNER or GROUP, no other subsystem, no other device, no program.
TEST(UdevRule, GrantsNothingMoreThanTheSeatUsersAccessToTheAdaptersHidrawNodes) {
  const auto rules = parsedRules(ruleFile());
  ASSERT_FALSE(rules.empty());
  std::set<std::string> products;
  for (const auto& rule : rules) {
    ASSERT_EQ(rule.size(), 4u) << "each rule is exactly its four keys";
    EXPECT_EQ(rule[0].key, "SUBSYSTEM");
    EXPECT_EQ(rule[0].op, "==");
    EXPECT_EQ(rule[0].value, "hidraw");
    EXPECT_EQ(rule[1].key, "ATTRS{idVendor}");
    EXPECT_EQ(rule[1].op, "==");
    EXPECT_EQ(rule[1].value, "21b8");
    EXPECT_EQ(rule[2].key, "ATTRS{idProduct}");
    EXPECT_EQ(rule[2].op, "==");
    products.insert(rule[2].value);
    EXPECT_EQ(rule[3].key, "TAG");
    EXPECT_EQ(rule[3].op, "+=");
    EXPECT_EQ(rule[3].value, "uaccess");
  }
  EXPECT_EQ(products, (std::set<std::string>{"0001", "0002"}));
}

TEST(UdevRule, TheCheckRefusesRulesThatGrantMore) {
  // The parser above must see what a careless rule adds.
  for (const char* rule :
       {R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="21b8", ATTRS{idProduct}=="0001", MODE="0666")",
        R"(SUBSYSTEM=="usb", ATTRS{idVendor}=="21b8", ATTRS{idProduct}=="0001", TAG+="uaccess")",
        R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="21b8", TAG+="uaccess", GROUP="plugdev")"}) {
    const auto rules = parsedRules(rule);
    ASSERT_EQ(rules.size(), 1u);
    const auto& keys = rules[0];
    const bool asShipped = keys.size() == 4 && keys[0].value == "hidraw" &&
                           keys[2].key == "ATTRS{idProduct}" && keys[3].key == "TAG";
    EXPECT_FALSE(asShipped) << rule;
  }
  EXPECT_TRUE(parsedRules("SUBSYSTEM==\"hidraw\" MODE=0666")[0].empty());
}

}  // namespace
}  // namespace trimwerk::hid
