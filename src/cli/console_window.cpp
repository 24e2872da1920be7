/*
 * Implements the link's window port on a console: messages, questions and progress all go to one
 * error stream, and every shown message is also recorded for the JSON document, whatever the
 * verbosity. A progress line is drawn without a newline. progressLineOpen_ tracks it, and
 * showMessage and detail end it first; otherwise their text would be appended to the bar.
 */
#include "cli/console_window.h"

#include "cli/console_text.h"
#include "res/text_id.h"
#include "settings/number_text.h"

namespace trimwerk::cli {
namespace {

constexpr int kProgressBarWidth = 30;

}  // namespace

ConsoleWindow::ConsoleWindow(std::ostream& err, const res::StringTable& strings,
                             bool progressOnTerminal)
    : err_(err), strings_(strings), progressOnTerminal_(progressOnTerminal) {}

void ConsoleWindow::showMessage(link::MessageOwner, const std::u16string& caption,
                                const std::u16string& text, link::MessageIcon icon) {
  if (progressLineOpen_) {
    err_ << '\n';
    progressLineOpen_ = false;
  }
  messages_.push_back(ConsoleMessage{icon, caption, text});
  // The message was recorded just above, so quiet mode hides non-error lines only from the stream,
  // not from messages().
  if (verbosity_ == Verbosity::Quiet && icon != link::MessageIcon::Error)
    return;
  if (!caption.empty())
    err_ << consoleText(caption) << ": ";
  err_ << consoleText(text) << '\n' << std::flush;
}

void ConsoleWindow::postQuit(int) {
  quitPosted_ = true;
}

int ConsoleWindow::askQuestion(const std::u16string& caption, const std::u16string& text,
                               const std::vector<std::u16string>&, int) {
  showMessage(link::MessageOwner::MainWindow, caption, text, link::MessageIcon::Information);
  tell(strings_.load(res::TextId::HowToGiveValidSettings));
  // -1 is not the index of any answer; the question and the hint have already been shown and
  // recorded.
  return -1;
}

void ConsoleWindow::transferProgress(int done, int total) {
  if (!progressOnTerminal_ || total <= 0 || verbosity_ == Verbosity::Quiet)
    return;
  // Example: done 5 of total 20 gives 5*30/20 = 7 filled cells. A done at or past total fills all
  // 30, so the blank count never goes negative.
  const int filled = done >= total ? kProgressBarWidth : done * kProgressBarWidth / total;
  err_ << '\r' << consoleText(strings_.load(res::TextId::Transfer)) << " ["
       << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kProgressBarWidth - filled), ' ') << "] "
       << consoleText(settings::formatUnsigned(static_cast<std::uint32_t>(done))) << '/'
       << consoleText(settings::formatUnsigned(static_cast<std::uint32_t>(total)));
  progressLineOpen_ = done < total;
  if (!progressLineOpen_)
    err_ << '\n';
  err_ << std::flush;
}

void ConsoleWindow::detail(const std::u16string& text) {
  if (verbosity_ != Verbosity::Verbose)
    return;
  if (progressLineOpen_) {
    err_ << '\n';
    progressLineOpen_ = false;
  }
  err_ << consoleText(text) << '\n' << std::flush;
}

void ConsoleWindow::tell(const std::u16string& text, link::MessageIcon icon) {
  showMessage(link::MessageOwner::None, u"", text, icon);
}

}  // namespace trimwerk::cli
