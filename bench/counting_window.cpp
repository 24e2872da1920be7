/*
 * Counts what the link asks of the window without drawing anything. Each refresh and populate
 * builds the real write list from the shared session and block and keeps only its size. Messages
 * are tallied and dropped at once.
 */
#include "counting_window.h"

#include "ui/field_populate.h"
#include "ui/view_refresh.h"

namespace trimwerk::bench {

void CountingWindow::showMessage(link::MessageOwner, const std::u16string&, const std::u16string&,
                                 link::MessageIcon icon) {
  ++messages;
  // An error message counts in both tallies, so errorMessages never exceeds messages.
  if (icon == link::MessageIcon::Error)
    ++errorMessages;
}

void CountingWindow::refreshView() {
  lastRefreshWrites = ui::viewRefreshWrites(state_.session, state_.block).size();
  ++refreshes;
}

void CountingWindow::populateFields() {
  lastPopulateWrites = ui::fieldPopulateWrites(state_.session, state_.block).size();
  ++populates;
}

void CountingWindow::postQuit(int) {}

void CountingWindow::resetCounts() {
  messages = 0;
  errorMessages = 0;
  refreshes = 0;
  populates = 0;
  lastRefreshWrites = 0;
  lastPopulateWrites = 0;
}

}  // namespace trimwerk::bench
