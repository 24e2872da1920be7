// libFuzzer target: any text as a settings file, as users pass such files to each other: the
// whole document through the reader, with the check of "settings" against the block. The
// sanitizers catch a read past the text and an overflow; the checks below catch a file that is
// taken though it is not whole, or that would not be taken again as the program writes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "params/checksum.h"
#include "settings/range_check.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trimwerk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const settings::FileReadResult read = settings::parseSettingsFile(text);
  // Either a file or the reason, never both or neither.
  if (read.file.has_value() != (read.problem == settings::FileProblem::None))
    __builtin_trap();
  if (!read.file)
    return 0;

  // A file that is taken holds a whole block of a known family with the checksum of its form.
  const params::EscParameterBlock& block = read.file->block;
  const params::EscType type = read.file->esc.type();
  if (!type.isKnown() || !params::checksumMatches(block) || !read.file->checksumValid)
    __builtin_trap();
  if (block.blockLength() != params::kStandardBlockLength &&
      block.blockLength() != params::kExtendedBlockLength)
    __builtin_trap();

  // Written back as the program writes it, it is taken again, with the same block, and written
  // the same once more.
  const std::string written = settings::settingsFileText(*read.file);
  const settings::FileReadResult again = settings::parseSettingsFile(written);
  if (!again.file || !(again.file->block == block) ||
      settings::settingsFileText(*again.file) != written)
    __builtin_trap();

  // The range check that follows every read takes any block the reader took.
  for (const settings::OutOfRangeSetting& found : settings::outOfRangeSettings(block, type)) {
    if (found.setting == nullptr || found.range.empty())
      __builtin_trap();
  }
  return 0;
}
