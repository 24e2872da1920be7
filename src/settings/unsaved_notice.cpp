#include "settings/unsaved_notice.h"

#include <sstream>
#include <system_error>

#include "settings/file_system.h"
#include "settings/utf8_path.h"

namespace trimwerk::settings {
namespace {

// Hidden, and not a settings file: the list of backups never shows it.
constexpr const char* kNoticeName = ".unsaved-notice";
// A note names a few files; anything larger is not one of ours.
constexpr std::size_t kMaxNoticeBytes = 64 * 1024;

// A file name of the folder itself: never a way out of it, on any platform (a backslash and a
// drive's colon lead elsewhere on Windows; no backup's name holds either).
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

std::string readNotice(const std::filesystem::path& notice) {
  std::string contents;
  if (!files::readSmallFile(notice, kMaxNoticeBytes, contents).empty())
    return {};
  return contents;
}

}  // namespace

std::string addUnsavedNotice(const std::filesystem::path& folder,
                             const std::filesystem::path& saved) {
  const std::string name = utf8Path(saved.filename());
  if (folder.empty() || !isPlainName(name))
    return "no file in the backup folder to note";
  const std::filesystem::path notice = folder / kNoticeName;
  std::string text = readNotice(notice);
  if (!text.empty() && text.back() != '\n')
    text += '\n';
  text += name + '\n';
  return files::writeAtomically(notice, text, files::ExistingFile::Replace).error;
}

std::vector<std::filesystem::path> takeUnsavedNotice(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> named;
  if (folder.empty())
    return named;
  const std::filesystem::path notice = folder / kNoticeName;
  const std::string text = readNotice(notice);
  std::error_code ignored;
  std::filesystem::remove(notice, ignored);
  std::istringstream lines(text);
  std::string name;
  while (std::getline(lines, name)) {
    const std::filesystem::path file = folder / pathFromUtf8(name);
    if (isPlainName(name) && std::filesystem::is_regular_file(file, ignored))
      named.push_back(file);
  }
  return named;
}

}  // namespace trimwerk::settings
