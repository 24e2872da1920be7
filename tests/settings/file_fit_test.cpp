// A settings file fits an ESC of the same family and size that keeps the same block form; any
// other is refused by both programs and never offered as the way back.
#include "settings/file_fit.h"

#include <gtest/gtest.h>

#include "sample_settings_file.h"

namespace trimwerk::settings {
namespace {

TEST(FileFit, TheSameFamilySizeAndFormOnly) {
  const SettingsFile talon60Extended = testing::talonFile();  // TALON 60, 92-byte block
  ASSERT_EQ(talon60Extended.block.blockLength(), 92);
  SettingsFile talon60 = talon60Extended;
  talon60.block.set(params::field::blockLength, std::uint16_t{80});

  struct Case {
    const char* name;
    const SettingsFile& file;
    EscForm esc;
    bool fits;
  };
  const Case cases[] = {
      {"Same", talon60, {{200, 60}, 80}, true},
      {"OtherSize", talon60, {{200, 120}, 80}, false},
      {"OtherFamily", talon60, {{300, 60}, 80}, false},
      {"EscKeepsTheExtendedForm", talon60, {{200, 60}, 92}, false},
      {"FileHasTheExtendedForm", talon60Extended, {{200, 60}, 80}, false},
      {"BothExtended", talon60Extended, {{200, 60}, 92}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitsEsc(c.file, c.esc), c.fits) << c.name;
}

}  // namespace
}  // namespace trimwerk::settings
