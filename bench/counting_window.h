// The window as the link sees it, without a window system: the view refresh and the field populate
// are worked out as the window's write lists (as the Qt window does before it applies them) and
// counted, and message boxes are counted and closed at once. A benchmark checks the counts to
// know that a run went the way it means to measure.
#pragma once

#include <cstddef>
#include <string>

#include "link/program_state.h"
#include "link/window_port.h"

namespace trimwerk::bench {

class CountingWindow : public link::WindowPort {
 public:
  // `state` is the block and session the write lists are made from; it must outlive the window.
  explicit CountingWindow(const link::ProgramState& state) : state_(state) {}

  void showMessage(link::MessageOwner owner, const std::u16string& caption, const std::u16string& text,
                   link::MessageIcon icon) override;
  void refreshView() override;
  void populateFields() override;
  void postQuit(int exitCode) override;

  int messages = 0;
  int errorMessages = 0;
  int refreshes = 0;
  int populates = 0;
  // Writes the last refresh made (kept, so that making them is not optimised away).
  std::size_t lastRefreshWrites = 0;
  // Writes the last populate made; 0 when it wrote nothing (no family known).
  std::size_t lastPopulateWrites = 0;

  void resetCounts();

 private:
  const link::ProgramState& state_;
};

}  // namespace trimwerk::bench
