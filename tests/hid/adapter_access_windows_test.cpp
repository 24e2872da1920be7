// The window's help on access to the adapter, on Windows: nothing to install, so no commands; the
// one text tells what stands in the way there, in both languages.
#include <gtest/gtest.h>

#include <string>

#include "hid/adapter_access.h"
#include "hid/hid_library.h"
#include "res/string_table.h"

namespace trimwerk::hid {
namespace {

TEST(AdapterAccessHelp, NeedsNoCommandsAndNamesWhatKeepsTheAdapterAway) {
  const AdapterAccessHelp& help = adapterAccessHelp();
  EXPECT_TRUE(help.commands.empty());
  EXPECT_EQ(help.afterText, res::TextId{});

  const std::u16string english = res::StringTable(res::Language::English).load(help.introText);
  EXPECT_NE(english.find(u"HID driver that comes with Windows"), std::u16string::npos);
  EXPECT_NE(english.find(u"second Trimwerk"), std::u16string::npos);
  EXPECT_NE(english.find(u"Device Manager"), std::u16string::npos);
  EXPECT_EQ(english.find(u"udev"), std::u16string::npos);

  const std::u16string german = res::StringTable(res::Language::German).load(help.introText);
  EXPECT_NE(german.find(u"HID-Treiber, der zu Windows gehört"), std::u16string::npos);
  EXPECT_NE(german.find(u"zweites Trimwerk"), std::u16string::npos);
  EXPECT_NE(german.find(u"Geräte-Manager"), std::u16string::npos);
}

// The About box names the system's own HID functions, which Windows builds use.
TEST(HidLibrary, IsTheSystemsOwnOnWindows) {
  EXPECT_EQ(hidLibraryText(), "Windows HID (SetupAPI, hid.dll)");
}

}  // namespace
}  // namespace trimwerk::hid
