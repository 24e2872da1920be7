#include "link/connection.h"

#include <algorithm>

#include "link/adapter_commands.h"
#include "link/block_transfer.h"
#include "link/message_text.h"
#include "res/text_id.h"

namespace trimwerk::link {
namespace {

bool isAdapter(const HidAttributes& attributes) {
  return attributes.vendorId == kVendorId &&
         (attributes.productId == kProductWavepuck || attributes.productId == kProductTuneCube);
}

bool reportLengthUsable(std::uint32_t length) {
  return length >= kMinReportLength && length <= kReportBufferSize;
}

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool samePathIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// One of the connection texts, a blank line, then the four-step instructions, in one message
// buffer. `extraLine`, when given, goes on its own line right after the text.
void showConnectionMessage(LinkContext& ctx, res::TextId textId,
                           std::u16string_view extraLine = {}) {
  std::u16string text = ctx.strings.load(textId);
  if (!extraLine.empty()) {
    appendWithinBuffer(text, u"\r\n");
    appendWithinBuffer(text, extraLine);
  }
  appendWithinBuffer(text, u"\r\n\r\n");
  appendWithinBuffer(text, ctx.strings.load(res::TextId::ConnectAdapterSteps));
  ctx.window.showMessage(MessageOwner::MainWindow, u"", text, MessageIcon::Information);
}

// The line under the no-adapter text that names an adapter which could not be opened, and why;
// empty when there is none.
std::u16string unopenedAdapterHint(LinkContext& ctx,
                                   const std::optional<UnopenedAdapter>& unopened) {
  if (!unopened)
    return {};
  const std::u16string path = utf16FromUtf8(unopened->path);
  const res::TextId textId = unopened->reason == UnopenedAdapter::Reason::Busy
                                 ? res::TextId::AdapterInUse
                                 : res::TextId::AdapterNotPermitted;
  return formatText(ctx.strings.load(textId), {std::u16string_view(path)});
}

// After a connect that returned 0: the adapter in the wrong mode and the adapter without an ESC
// end the session with their message; an ESC that is present gets its block read.
ConnectionOutcome finishConnection(LinkContext& ctx) {
  AdapterSession& session = ctx.state.session;
  if (session.adapter.inBootloader()) {
    resetSession(session);
    showConnectionMessage(ctx, res::TextId::AdapterInWrongMode);
    ctx.window.refreshView();
    return ConnectionOutcome::WrongMode;
  }
  if (session.adapter.escStatus != kEscPresent) {
    resetSession(session);
    showConnectionMessage(ctx, res::TextId::NoUpdateableEsc);
    ctx.window.refreshView();
    return ConnectionOutcome::NoEsc;
  }
  const ParameterBlockRead read = readParameterBlockBeforeLastPause(ctx);
  const int bytesRead = read.blockLength;
  ctx.window.refreshView();
  // Only a block the window took brings new values; the fields keep the old ones otherwise.
  if (bytesRead > 0 && bytesRead == ctx.state.block.blockLength())
    ctx.window.populateFields();
  // The read's last pause, once the window holds what was read: the adapter waits for it all the
  // same, and the window may spend it showing itself.
  if (read.lastPauseOwed)
    pauseAfterTransfer(ctx);
  // A failed read has been reported and has closed the session.
  if (!session.isOpen())
    return ConnectionOutcome::ReadFailed;
  if (ctx.state.settingsMissing)
    return ConnectionOutcome::SettingsMissing;
  return bytesRead != 0 ? ConnectionOutcome::Ready : ConnectionOutcome::ReadFailed;
}

}  // namespace

int connectAdapter(LinkContext& ctx) {
  std::optional<UnopenedAdapter> unopened;
  return connectAdapter(ctx, unopened);
}

int connectAdapter(LinkContext& ctx, std::optional<UnopenedAdapter>& unopened) {
  AdapterSession& session = ctx.state.session;
  resetSession(session);
  unopened.reset();

  const auto interfaces = ctx.transport.enumerate();
  if (!interfaces)
    return kNoAdapter;
  for (const HidInterfaceInfo& info : *interfaces) {
    // Opening a device read-write is not harmless (a security key blinks, a keyboard's node is
    // held); where the enumeration tells what a device is, only adapters are opened.
    if (info.knownAttributes && !isAdapter(*info.knownAttributes))
      continue;
    std::unique_ptr<HidDevice> device = ctx.transport.open(info.path);
    if (!device) {
      if (!unopened && info.knownAttributes) {
        if (ctx.transport.lastOpenBusy())
          unopened = UnopenedAdapter{info.path, UnopenedAdapter::Reason::Busy};
        else if (ctx.transport.lastOpenDenied())
          unopened = UnopenedAdapter{info.path, UnopenedAdapter::Reason::Denied};
      }
      continue;
    }
    const auto attributes = device->attributes();
    if (!attributes || !isAdapter(*attributes))
      continue;  // the handle closes here
    session.productId = attributes->productId;
    session.deviceHandle = std::move(device);
    session.devicePath = info.path;
    return identifyAdapter(session);
  }
  return kNoAdapterPresent;
}

int identifyAdapter(AdapterSession& session) {
  if (!session.isOpen() || !session.devicePath)
    return kNoAdapter;
  // Reports that do not fit the 60-byte buffers, or cannot carry a 48-byte chunk, are refused
  // like capabilities that cannot be read.
  const auto lengths = session.deviceHandle->reportLengths();
  if (!lengths || !reportLengthUsable(lengths->input) || !reportLengthUsable(lengths->output))
    return kNoAdapter;
  session.outputReportLength = lengths->output;
  session.inputReportLength = lengths->input;

  AdapterInfo info;
  if (int result = getAdapterInfo(session, info); result != kCommandOk)
    return result;
  session.adapter = info;

  if (info.inBootloader()) {
    // The bootloader tells its firmware version from its flash information words.
    AdapterFlashInfo flash{};
    if (int result = readAdapterFlash(session, flash); result != kCommandOk)
      return result;
    session.adapter.adapterVersion = flash[1];
    session.adapter.adapterAux = flash[2];
    return kCommandOk;
  }

  if (session.adapter.escStatus != kEscPresent)
    return kCommandOk;  // identified; no ESC to ask

  if (int result = readEeprom(session, kEscInfoAddress, kEscDescriptorSize, session.escDescriptor);
      result != kCommandOk)
    return result;
  return readEscType(session, session.escTypeRecord);
}

void startupConnect(LinkContext& ctx) {
  // The sink keeps its own copy of the context: the references inside it stay valid for as long
  // as the registration does.
  ctx.state.notificationHandle =
      ctx.transport.watchDevices([sinkContext = ctx](const DeviceChange& change) mutable {
        onDeviceChange(sinkContext, change);
      });
  if (!ctx.state.notificationHandle) {
    ctx.window.showMessage(MessageOwner::MainWindow,
                           ctx.strings.load(res::TextId::ApplicationError),
                           ctx.strings.load(res::TextId::DeviceWatchFailed), MessageIcon::Error);
    teardownLink(ctx);
    ctx.window.postQuit(0);
    return;
  }
  connectAndRead(ctx);
}

ConnectionOutcome connectAndRead(LinkContext& ctx) {
  std::optional<UnopenedAdapter> unopened;
  if (connectAdapter(ctx, unopened) != kCommandOk) {
    // An adapter that was found but could not be identified counts as a failed read; one that
    // is missing or could not be opened gets the connection message.
    const bool found = ctx.state.session.isOpen();
    resetSession(ctx.state.session);
    ctx.state.unopenedAdapterTold = unopened ? std::optional(unopened->path) : std::nullopt;
    showConnectionMessage(ctx, res::TextId::NoAdapterFound, unopenedAdapterHint(ctx, unopened));
    ctx.window.refreshView();
    if (found)
      return ConnectionOutcome::ReadFailed;
    return unopened ? ConnectionOutcome::AdapterDenied : ConnectionOutcome::NoAdapter;
  }
  ctx.state.unopenedAdapterTold.reset();
  return finishConnection(ctx);
}

int onDeviceChange(LinkContext& ctx, const DeviceChange& change) {
  AdapterSession& session = ctx.state.session;
  switch (change.kind) {
    case DeviceChangeKind::Arrival:
      // Any HID interface that arrives while no session is open starts a full enumeration.
      if (session.isOpen())
        return 1;
      {
        std::optional<UnopenedAdapter> unopened;
        if (connectAdapter(ctx, unopened) != kCommandOk) {
          // A half-identified adapter must not stay open: it would block later arrivals.
          resetSession(session);
          // An adapter that could not be opened is told once, as at start-up; the arrivals of
          // other devices while it stays plugged in do not repeat it.
          if (unopened && ctx.state.unopenedAdapterTold != unopened->path) {
            ctx.state.unopenedAdapterTold = unopened->path;
            showConnectionMessage(ctx, res::TextId::NoAdapterFound,
                                  unopenedAdapterHint(ctx, unopened));
            ctx.window.refreshView();
          }
          return 1;
        }
        ctx.state.unopenedAdapterTold.reset();
        finishConnection(ctx);
        return 1;
      }
    case DeviceChangeKind::Removal:
      if (ctx.state.unopenedAdapterTold &&
          samePathIgnoringCase(*ctx.state.unopenedAdapterTold, change.path))
        ctx.state.unopenedAdapterTold.reset();
      if (session.isOpen() && session.devicePath &&
          samePathIgnoringCase(*session.devicePath, change.path)) {
        resetSession(session);
        ctx.window.refreshView();
        showConnectionMessage(ctx, res::TextId::AdapterConnectionLost);
      }
      return 1;
  }
  return 0;
}

void teardownLink(LinkContext& ctx) {
  ctx.state.notificationHandle.reset();
  resetSession(ctx.state.session);
}

}  // namespace trimwerk::link
