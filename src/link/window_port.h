// What the adapter link asks of the window. The Qt window implements it; tests use a recording
// implementation. Nothing else of the window reaches the link.
#pragma once

#include <string>
#include <vector>

namespace trimwerk::link {

enum class MessageIcon { Information, Error };

// Every box the link shows is owned by the main window; None is for the few boxes that stand
// alone (before the window exists).
enum class MessageOwner { MainWindow, None };

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  // A modal message box with an OK button; returns when the user has closed it.
  virtual void showMessage(MessageOwner owner, const std::u16string& caption,
                           const std::u16string& text, MessageIcon icon) = 0;

  // Brings title, firmware texts and enabled states in line with the session, and repaints.
  virtual void refreshView() = 0;

  // Writes the block's values into the fields.
  virtual void populateFields() = 0;

  // Ends the event loop with `exitCode` once control returns to it.
  virtual void postQuit(int exitCode) = 0;

  // A modal question with one button per answer; returns the index of the answer chosen.
  // `dismissAnswer` is the index of the answer that changes nothing ("Not now", "Keep my
  // changes", "Stay", "Cancel"): Escape and the window's close button give it. -1 when nobody can
  // be asked; callers take that as the answer that changes nothing too.
  virtual int askQuestion(const std::u16string& caption, const std::u16string& text,
                          const std::vector<std::u16string>& answers, int dismissAnswer) {
    (void)caption;
    (void)text;
    (void)answers;
    (void)dismissAnswer;
    return -1;
  }

  // Runs the load-defaults command as the user starts it (the dialog, then the defaults into the
  // block and the fields). True when defaults were loaded.
  virtual bool loadDefaultsInteractively() { return false; }

  // A block transfer has sent `done` of `total` commands (0 of n when it starts, n of n when it
  // ends, successfully or not). The window shows progress without running its event loop.
  virtual void transferProgress(int done, int total) {
    (void)done;
    (void)total;
  }
};

}  // namespace trimwerk::link
