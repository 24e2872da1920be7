// The window's side of the link while the window may not exist yet. Start-up builds the window
// inside the block read's pauses; whatever the link asks of the window before then builds it at
// once. Progress reports are only remembered until the window exists (nothing could show them)
// and handed over when it does. A question (and the dialog an answer may open) is about what the
// window shows: the window is shown before it is asked. Start-up may ask to hear when the fields
// have been populated (the window can be shown then).
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "link/window_port.h"

namespace trimwerk::app {

class DeferredWindowPort final : public link::WindowPort {
 public:
  // `window` returns the window, building it first when there is none; `exists` tells whether
  // there is one; `show` puts it on the screen (null: it is shown otherwise).
  DeferredWindowPort(std::function<link::WindowPort&()> window, std::function<bool()> exists,
                     std::function<void()> show = {})
      : window_(std::move(window)), exists_(std::move(exists)), show_(std::move(show)) {}

  // To be called once the window exists: gives it the last progress report it missed.
  void windowBuilt();

  // Runs once, after the next field populate (null: nothing runs).
  void whenPopulated(std::function<void()> populated) { populated_ = std::move(populated); }

  void showMessage(link::MessageOwner owner, const std::u16string& caption,
                   const std::u16string& text, link::MessageIcon icon) override;
  void refreshView() override;
  void populateFields() override;
  void postQuit(int exitCode) override;
  int askQuestion(const std::u16string& caption, const std::u16string& text,
                  const std::vector<std::u16string>& answers, int dismissAnswer) override;
  bool loadDefaultsInteractively() override;
  void transferProgress(int done, int total) override;

 private:
  std::function<link::WindowPort&()> window_;
  std::function<bool()> exists_;
  std::function<void()> show_;
  std::function<void()> populated_;
  std::optional<std::pair<int, int>> missedProgress_;  // done, total
};

}  // namespace trimwerk::app
