// The boxes and questions of the settings sequences (read, store, the way back), all under one
// caption.
#pragma once

#include <string>
#include <vector>

#include "link/link_context.h"
#include "link/window_port.h"

namespace trimwerk::link {

// A message box owned by the main window.
void tellUser(LinkContext& ctx, const std::u16string& text, MessageIcon icon);

// A question with one button per answer; Escape and the close button give `dismissAnswer`.
// Returns the index of the answer chosen, or -1 when nobody can be asked.
int askUser(LinkContext& ctx, const std::u16string& text,
            const std::vector<std::u16string>& answers, int dismissAnswer);

}  // namespace trimwerk::link
