#include "link/user_messages.h"

namespace trimwerk::link {
namespace {

// "ESC settings", the caption of the boxes about the settings and the way back to them.
constexpr std::uint16_t kCaptionId = 20300;

}  // namespace

void tellUser(LinkContext& ctx, const std::u16string& text, MessageIcon icon) {
  ctx.window.showMessage(MessageOwner::MainWindow, ctx.strings.load(kCaptionId), text, icon);
}

int askUser(LinkContext& ctx, const std::u16string& text,
            const std::vector<std::u16string>& answers, int dismissAnswer) {
  return ctx.window.askQuestion(ctx.strings.load(kCaptionId), text, answers, dismissAnswer);
}

}  // namespace trimwerk::link
