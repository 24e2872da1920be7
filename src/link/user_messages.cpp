/*
 * Thin forwards to the window: tellUser always parents the box on the main window, and askUser
 * hands back the window's index unchanged, -1 included.
 */
#include "link/user_messages.h"

#include "res/text_id.h"

namespace trimwerk::link {

void tellUser(LinkContext& ctx, const std::u16string& text, MessageIcon icon) {
  ctx.window.showMessage(MessageOwner::MainWindow,
                         ctx.strings.load(res::TextId::EscSettingsCaption), text, icon);
}

int askUser(LinkContext& ctx, const std::u16string& text,
            const std::vector<std::u16string>& answers, int dismissAnswer) {
  return ctx.window.askQuestion(ctx.strings.load(res::TextId::EscSettingsCaption), text, answers,
                                dismissAnswer);
}

}  // namespace trimwerk::link
