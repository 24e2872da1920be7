#include "cli/cli.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <thread>

#include "cli/command_run.h"
#include "cli/command_table.h"
#include "cli/console_text.h"
#include "cli/exit_codes.h"
#include "cli/settings_report.h"
#include "cli/user_language.h"
#include "link/real_pause.h"
#include "link/settings_snapshot.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "settings/utf8_path.h"

namespace trimwerk::cli {
namespace {

// "Ended by %s, which came while the ESC was being written: the write was finished and its
// outcome told first."

const char* processEnvironment(const char* name) {
  return std::getenv(name);
}

std::string nonEmpty(const char* value) {
  return value ? std::string(value) : std::string();
}

Json messagesJson(const std::vector<ConsoleMessage>& messages) {
  Json list = Json::array();
  for (const ConsoleMessage& message : messages) {
    list.push_back(
        Json{{"level", message.icon == link::MessageIcon::Error ? "error" : "information"},
             {"caption", consoleText(message.caption)},
             {"text", consoleText(message.text)}});
  }
  return list;
}

// The outcome of a run whose command named none of its own: by its exit code.
const char* outcomeOfExit(int exitCode) {
  switch (exitCode) {
    case kExitDone:
      return "done";
    case kExitUsage:
      return "usage";
    case kExitNoEsc:
      return "no-esc";
    case kExitRefused:
      return "refused";
    case kExitWriteFailed:
      return "write-failed";
    case kExitMismatch:
      return "mismatch";
    case kExitNotAccessible:
      return "not-accessible";
    default:
      break;
  }
  return "internal-error";
}

int dispatch(CommandRun& run) {
  const Command* command = findCommand(run.request.command);
  return command && command->run ? command->run(run) : kExitUsage;
}

}  // namespace

std::u16string internalErrorText(const res::StringTable& strings, std::string_view what) {
  const std::u16string what16 = link::utf16FromUtf8(what);
  return link::formatText(strings.load(res::TextId::InternalError),
                          {std::u16string_view(u"trimwerk-cli"), std::u16string_view(what16)});
}

int reportInternalError(std::string_view what) noexcept {
  try {
    const res::StringTable strings(userInterfaceLanguage(nullptr));
    std::cerr << consoleText(internalErrorText(strings, what)) << '\n' << std::flush;
  } catch (...) {
    std::fputs("trimwerk-cli: internal error\n", stderr);
  }
  return kExitInternalError;
}

res::Language languageFromEnvironment(const char* (*getenv)(const char*)) {
  if (!getenv)
    getenv = processEnvironment;
  // LANGUAGE is a priority list ("de:en"); its first entry is the interface language.
  std::string language = nonEmpty(getenv("LANGUAGE"));
  language = language.substr(0, language.find(':'));
  if (!language.empty())
    return res::languageForLocaleName(language);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = nonEmpty(getenv(name));
    if (!value.empty())
      return res::languageForLocaleName(value);
  }
  return res::Language::English;
}

CommandRun::CommandRun(const CliRequest& request_, const res::StringTable& strings_,
                       ConsoleWindow& console_, std::ostream& out_, Json& json_,
                       const CliEnvironment& environment_)
    : request(request_),
      strings(strings_),
      console(console_),
      out(out_),
      json(json_),
      environment(environment_) {}

int CommandRun::openLink(std::unique_ptr<DeviceLink>& link) {
  link::PauseFunction pause = environment.pause;
  if (!pause)
    pause = link::sleepAtLeast;
  // Without a transport of the environment's, the rig takes the system's.
  auto opened = DeviceLink::open(
      request, DeviceLink::Surroundings{console, strings, std::move(pause), environment.makeUsb,
                                        backupFolder(), environment.now});
  if (auto* error = std::get_if<LinkOpenError>(&opened)) {
    console.tell(link::utf16FromUtf8(error->message), link::MessageIcon::Error);
    return error->exitCode;
  }
  link = std::move(std::get<std::unique_ptr<DeviceLink>>(opened));
  return kExitDone;
}

int CommandRun::connectEsc(std::unique_ptr<DeviceLink>& link, bool settingsMayBeMissing) {
  if (int code = openLink(link); code != kExitDone)
    return code;
  const link::ConnectionOutcome outcome = link->connect();
  const link::AdapterSession& session = link->state().session;
  if (session.devicePath) {
    const std::u16string product = link::utf16FromUtf8(link::adapterProductName(session.productId));
    const std::u16string path = link::utf16FromUtf8(*session.devicePath);
    console.detail(text(res::TextId::CliAdapterDetail,
                        {std::u16string_view(product), std::u16string_view(path)}));
  }
  if (outcome == link::ConnectionOutcome::Ready) {
    const std::u16string esc =
        link::utf16FromUtf8(escName(params::EscType::fromTypeCode(session.escTypeCode())));
    console.detail(
        text(res::TextId::EscByteSettingsBlock,
             {std::u16string_view(esc), std::uint32_t{link->state().block.blockLength()}}));
  }
  if (outcome == link::ConnectionOutcome::SettingsMissing && settingsMayBeMissing)
    return kExitDone;
  return exitCodeFor(outcome);
}

std::u16string CommandRun::text(res::TextId id,
                                std::initializer_list<link::TextArgument> arguments) const {
  return link::formatText(strings.load(id), arguments);
}

void CommandRun::tell(res::TextId id, std::initializer_list<link::TextArgument> arguments,
                      link::MessageIcon icon) {
  console.tell(text(id, arguments), icon);
}

settings::TextLookup CommandRun::lookup() const {
  const res::StringTable* table = &strings;
  return [table](res::TextId id) { return table->load(id); };
}

std::filesystem::path CommandRun::backupFolder() const {
  if (request.backupDir)
    return settings::pathFromUtf8(*request.backupDir);
  return settings::defaultBackupFolder(environment.getenv);
}

std::optional<std::string> CommandRun::readStandardInput(std::size_t maxBytes) {
  if (standardInputTaken_) {
    tellError(res::TextId::StandardInputCanRead);
    return std::nullopt;
  }
  standardInputTaken_ = true;
  std::istream& in = environment.in ? *environment.in : std::cin;
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      tellError(res::TextId::StandardInputHoldsMore, {std::uint32_t(maxBytes)});
      return std::nullopt;
    }
  }
  return text;
}

std::chrono::system_clock::time_point CommandRun::now() const {
  return environment.now ? environment.now() : std::chrono::system_clock::now();
}

int runCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment) {
  ParsedCommandLine parsed =
      parseCliArguments(arguments, languageFromEnvironment(environment.getenv));
  if (auto* exit = std::get_if<ImmediateExit>(&parsed)) {
    out << exit->out << std::flush;
    err << exit->err << std::flush;
    // The language is not known yet: the message in English.
    if (!out) {
      err << utf8(res::StringTable(res::Language::English).load(res::TextId::OutputLost)) << '\n'
          << std::flush;
      return exit->exitCode == kExitDone ? kExitWriteFailed : exit->exitCode;
    }
    return exit->exitCode;
  }
  const CliRequest& request = std::get<CliRequest>(parsed);
  res::Language language = userInterfaceLanguage(environment.getenv);
  if (request.language)
    language = *request.language == "de" ? res::Language::German : res::Language::English;
  const res::StringTable strings(language);
  ConsoleWindow console(err, strings, environment.stderrIsTerminal && !request.json);
  console.setVerbosity(request.quiet     ? Verbosity::Quiet
                       : request.verbose ? Verbosity::Verbose
                                         : Verbosity::Normal);

  Json json;
  json["command"] = request.command;
  CommandRun run(request, strings, console, out, json, environment);
  int exitCode = kExitInternalError;
  try {
    exitCode = dispatch(run);
  } catch (const std::exception& error) {
    // A fault of the program itself, perhaps after a write: say so, and still give the document.
    console.tell(internalErrorText(strings, error.what()), link::MessageIcon::Error);
  }
  // A request to end the run that came during a store ends it now that the outcome is told.
  const std::optional<link::StopRequest> stop =
      run.signalHold ? run.signalHold->noted() : std::nullopt;
  if (stop) {
    console.tell(link::formatText(strings.load(res::TextId::EndedBySignal),
                                  {std::u16string_view(link::utf16FromUtf8(stop->name))}));
    exitCode = stop->exitStatus;
  }

  // A command that prints a document per event (watch) has printed them as they happened.
  const Command* command = findCommand(request.command);
  if (request.json && !(command && command->jsonPerEvent)) {
    Json document;
    document["command"] = request.command;
    document["exitCode"] = exitCode;
    document["messages"] = messagesJson(console.messages());
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (it.key() != "command")
        document[it.key()] = it.value();
    }
    if (stop)
      document["signal"] = stop->name;
    // Every document says how the run ended and whether it was a dry run, whatever the command.
    if (!document.contains("dryRun"))
      document["dryRun"] = request.dryRun;
    if (!document.contains("outcome"))
      document["outcome"] = outcomeOfExit(exitCode);
    // Every text in it is UTF-8 already (paths through putPath); a stray byte must still never
    // cost the document.
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  }
  // A result that did not reach standard output (a full disk, a closed pipe) is not done: the
  // command's own failure stays its exit code, a command that did its work ends in 4.
  out << std::flush;
  if (!out) {
    console.tell(strings.load(res::TextId::OutputLost), link::MessageIcon::Error);
    if (exitCode == kExitDone)
      exitCode = kExitWriteFailed;
  }
  // Taken over, so that the hold's end does not raise them: the exit status says it. One that
  // came only after the document was written still ends the run as it asks.
  if (run.signalHold) {
    const std::optional<link::StopRequest> late = run.signalHold->takeNoted();
    if (late && !stop)
      exitCode = late->exitStatus;
  }
  return exitCode;
}

}  // namespace trimwerk::cli
