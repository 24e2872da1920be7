// The link's window, on a console: every message box becomes a message on standard error (and is
// kept for the --json document), a transfer shows its progress there when it is a terminal, and
// the window's own refresh and field populate have nothing to do.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "link/window_port.h"
#include "res/string_table.h"

namespace trimwerk::cli {

struct ConsoleMessage {
  link::MessageIcon icon = link::MessageIcon::Information;
  std::u16string caption;
  std::u16string text;
};

// How much goes to standard error: --quiet leaves only the errors, --verbose adds the details of
// the way. The --json document's messages are the same for each.
enum class Verbosity { Quiet, Normal, Verbose };

class ConsoleWindow final : public link::WindowPort {
 public:
  // `err` receives the messages; progress is drawn only when `progressOnTerminal` is set.
  ConsoleWindow(std::ostream& err, const res::StringTable& strings, bool progressOnTerminal);

  void showMessage(link::MessageOwner owner, const std::u16string& caption,
                   const std::u16string& text, link::MessageIcon icon) override;
  void refreshView() override {}
  void populateFields() override {}
  void postQuit(int exitCode) override;
  // Nobody can be asked: the question is told with the command-line way out, and the answer is
  // the one that loses nothing.
  int askQuestion(const std::u16string& caption, const std::u16string& text,
                  const std::vector<std::u16string>& answers, int dismissAnswer) override;
  void transferProgress(int done, int total) override;

  // The command-line tool's own messages, told the same way.
  void tell(const std::u16string& text, link::MessageIcon icon = link::MessageIcon::Information);
  // What the tool does on the way: only with --verbose, and not one of the document's messages.
  void detail(const std::u16string& text);

  void setVerbosity(Verbosity verbosity) { verbosity_ = verbosity; }

  const std::vector<ConsoleMessage>& messages() const { return messages_; }
  bool quitPosted() const { return quitPosted_; }

 private:
  std::ostream& err_;
  const res::StringTable& strings_;
  bool progressOnTerminal_;
  bool progressLineOpen_ = false;
  bool quitPosted_ = false;
  Verbosity verbosity_ = Verbosity::Normal;
  std::vector<ConsoleMessage> messages_;
};

}  // namespace trimwerk::cli
