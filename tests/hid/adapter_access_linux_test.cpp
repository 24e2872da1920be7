// The window's help on access to the adapter, on Linux: the commands install the rule this project
// ships and make udev read it, and the texts around them explain hidraw and the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hid/adapter_access.h"
#include "hid/hid_library.h"
#include "res/string_table.h"

namespace trimwerk::hid {
namespace {

TEST(AdapterAccessHelp, InstallsTheShippedUdevRule) {
  const AdapterAccessHelp& help = adapterAccessHelp();
  EXPECT_EQ(help.commands,
            "sudo cp udev/70-trimwerk-adapter.rules /etc/udev/rules.d/\n"
            "sudo udevadm control --reload");
  // The file the commands copy, from the root of a clone.
  EXPECT_TRUE(std::filesystem::is_regular_file(TRIMWERK_UDEV_RULE_FILE));
  EXPECT_NE(std::string(TRIMWERK_UDEV_RULE_FILE).find("/udev/70-trimwerk-adapter.rules"),
            std::string::npos);

  for (const res::Language language : {res::Language::English, res::Language::German}) {
    const res::StringTable strings(language);
    EXPECT_NE(strings.load(help.introText).find(u"hidraw"), std::u16string::npos);
    ASSERT_NE(help.afterText, res::TextId{});
    EXPECT_NE(strings.load(help.afterText).find(u"getfacl /dev/hidraw*"), std::u16string::npos);
  }
}

// The About box names hidapi with the version of the library loaded, "hidapi 0.13.1".
TEST(HidLibrary, IsHidapiWithItsVersionOnLinux) {
  const std::string text = hidLibraryText();
  ASSERT_TRUE(text.starts_with("hidapi 0.")) << text;
  EXPECT_GT(text.size(), std::string("hidapi 0.").size()) << text;
}

}  // namespace
}  // namespace trimwerk::hid
