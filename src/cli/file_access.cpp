/*
 * Turns settings files into values that the sub-commands can use, or into messages for the user.
 * readFileOrTell reads a path or standard input. On success it reports the read as a verbose
 * detail; otherwise it tells the problem with its reason. fitsConnectedEsc compares a file with
 * the ESC form taken from the program state and, on a mismatch, tells the family, size and block
 * length of both sides. shownPath gives the name both functions use in their messages.
 */
#include "cli/file_access.h"

#include "cli/console_text.h"
#include "cli/settings_report.h"
#include "res/text_id.h"
#include "settings/file_fit.h"
#include "settings/utf8_path.h"

namespace trimwerk::cli {
namespace {

const char* problemName(settings::FileProblem problem) {
  switch (problem) {
    case settings::FileProblem::None:
      // None has no reason text; readFileOrTell asks for a name only when no file was read.
      return "";
    case settings::FileProblem::NotReadable:
      return "not readable";
    case settings::FileProblem::NotJson:
      return "not JSON";
    case settings::FileProblem::NotASettingsFile:
      return "not a Trimwerk settings file";
    case settings::FileProblem::MissingField:
      return "a member is missing or wrong";
    case settings::FileProblem::BadBlock:
      return "the block is not valid";
    case settings::FileProblem::BadChecksum:
      return "the block's checksum does not match";
    case settings::FileProblem::SettingsDisagree:
      return "a setting disagrees with the block";
    case settings::FileProblem::UnknownFamily:
      return "unknown ESC family";
  }
  return "";
}

}  // namespace

std::u16string shownPath(const CommandRun& run, const std::string& path) {
  if (isStandardStream(path))
    return run.strings.load(res::TextId::StandardInput);
  return link::utf16FromUtf8(path);
}

std::optional<settings::SettingsFile> readFileOrTell(CommandRun& run, const std::string& path) {
  settings::FileReadResult result;
  if (isStandardStream(path)) {
    // Capped at settings::kMaxSettingsFileBytes; when the read fails, this function returns
    // nullopt without a message of its own.
    const std::optional<std::string> text = run.readStandardInput(settings::kMaxSettingsFileBytes);
    if (!text)
      return std::nullopt;
    result = settings::parseSettingsFile(*text);
  } else {
    result = settings::readSettingsFile(settings::pathFromUtf8(path));
  }
  if (result.file) {
    const std::u16string path16 = shownPath(run, path);
    const std::u16string esc = link::utf16FromUtf8(escName(result.file->esc.type()));
    run.console.detail(run.text(res::TextId::CliReadDetail,
                                {std::u16string_view(path16), std::u16string_view(esc)}));
    // std::move takes the file out of result instead of copying it.
    return std::move(result.file);
  }
  std::string reason = problemName(result.problem);
  // Example: BadChecksum with detail "x" gives "the block's checksum does not match (x)".
  if (!result.detail.empty())
    reason += " (" + result.detail + ")";
  const std::u16string path16 = shownPath(run, path);
  const std::u16string reason16 = link::utf16FromUtf8(reason);
  run.tellError(res::TextId::FileCannotBeUsed,
                {std::u16string_view(path16), std::u16string_view(reason16)});
  return std::nullopt;
}

bool fitsConnectedEsc(CommandRun& run, const std::string& path, const settings::SettingsFile& file,
                      const link::ProgramState& state) {
  const settings::EscForm esc = link::connectedEscForm(state);
  if (settings::fitsEsc(file, esc))
    return true;
  const params::EscType fileType = file.esc.type();
  const std::u16string path16 = shownPath(run, path);
  const std::u16string fileFamilyName = link::utf16FromUtf8(familyText(fileType.family));
  const std::u16string escFamilyName = link::utf16FromUtf8(familyText(esc.type.family));
  // The message gives family, size and block length for both the file and the connected ESC, so
  // the user can see which of them differs.
  run.tellError(res::TextId::FileForOtherEscBlock,
                {std::u16string_view(path16), std::u16string_view(fileFamilyName),
                 std::uint32_t{fileType.size}, std::uint32_t{file.block.blockLength()},
                 std::u16string_view(escFamilyName), std::uint32_t{esc.type.size},
                 std::uint32_t{esc.blockLength}});
  return false;
}

}  // namespace trimwerk::cli
