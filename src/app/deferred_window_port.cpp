/*
 * Forwards each link call to the window returned by window_, which builds it when it is first
 * needed. Only progress waits: the last report is kept until windowBuilt hands it on. Questions
 * and the defaults dialog show the window before asking. A populate also runs the one-shot
 * callback set by whenPopulated.
 */
#include "app/deferred_window_port.h"

#include <utility>

namespace trimwerk::app {

void DeferredWindowPort::windowBuilt() {
  if (!missedProgress_)
    return;
  // The report is cleared before it is passed on, so a second windowBuilt reports nothing.
  const auto [done, total] = *missedProgress_;
  missedProgress_.reset();
  window_().transferProgress(done, total);
}

void DeferredWindowPort::showMessage(link::MessageOwner owner, const std::u16string& caption,
                                     const std::u16string& text, link::MessageIcon icon) {
  window_().showMessage(owner, caption, text, icon);
}

void DeferredWindowPort::refreshView() {
  window_().refreshView();
}

void DeferredWindowPort::populateFields() {
  window_().populateFields();
  // std::exchange empties populated_ before the call, so it runs once; a callback set while it
  // runs waits for the next populate.
  if (const std::function<void()> populated = std::exchange(populated_, {}))
    populated();
}

void DeferredWindowPort::postQuit(int exitCode) {
  window_().postQuit(exitCode);
}

int DeferredWindowPort::askQuestion(const std::u16string& caption, const std::u16string& text,
                                    const std::vector<std::u16string>& answers, int dismissAnswer) {
  // window_() comes before show_, so the window is built before it is shown and asked.
  link::WindowPort& window = window_();
  if (show_)
    show_();
  return window.askQuestion(caption, text, answers, dismissAnswer);
}

bool DeferredWindowPort::loadDefaultsInteractively() {
  link::WindowPort& window = window_();
  if (show_)
    show_();
  return window.loadDefaultsInteractively();
}

void DeferredWindowPort::transferProgress(int done, int total) {
  // While there is no window, each report overwrites the previous one, so only the latest is
  // handed over.
  if (exists_())
    window_().transferProgress(done, total);
  else
    missedProgress_ = {done, total};
}

}  // namespace trimwerk::app
