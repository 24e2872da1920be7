// A WindowPort that records everything the link asks of the window, in one ordered list, so tests
// can assert orders such as "refresh before message" exactly.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/window_port.h"
#include "settings/utf_text.h"

namespace trimwerk::testing {

struct WindowEvent {
  enum class Kind { Message, Refresh, Populate, Quit, Progress, Question, Defaults };
  Kind kind = Kind::Refresh;
  // Message
  link::MessageOwner owner = link::MessageOwner::MainWindow;
  std::u16string caption;
  std::u16string text;
  link::MessageIcon icon = link::MessageIcon::Information;
  // Question: the answers offered, and the one that changes nothing (Escape, the close button)
  std::vector<std::u16string> answers;
  int dismissAnswer = -1;
  // Quit: exit code; Progress: done of total
  int exitCode = 0;
  int done = 0;
  int total = 0;
};

class RecordingWindow : public link::WindowPort {
 public:
  std::vector<WindowEvent> events;

  // Runs while a message box is "open", as the modal loop of a real box would run event handlers.
  std::function<void(const WindowEvent&)> whileMessageShown;

  void showMessage(link::MessageOwner owner, const std::u16string& caption,
                   const std::u16string& text, link::MessageIcon icon) override {
    WindowEvent event;
    event.kind = WindowEvent::Kind::Message;
    event.owner = owner;
    event.caption = caption;
    event.text = text;
    event.icon = icon;
    events.push_back(event);
    if (whileMessageShown)
      whileMessageShown(event);
  }
  // The answers to the questions asked, in turn; -1 (closed without an answer) once used up.
  std::vector<int> answers;
  // What the load-defaults command does when the link starts it; false: the user cancels.
  std::function<bool()> loadDefaults;

  int askQuestion(const std::u16string& caption, const std::u16string& text,
                  const std::vector<std::u16string>& offered, int dismissAnswer) override {
    WindowEvent& event = record(WindowEvent::Kind::Question);
    event.caption = caption;
    event.text = text;
    event.answers = offered;
    event.dismissAnswer = dismissAnswer;
    if (answers.empty())
      return -1;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  bool loadDefaultsInteractively() override {
    record(WindowEvent::Kind::Defaults);
    return loadDefaults ? loadDefaults() : false;
  }
  void refreshView() override { record(WindowEvent::Kind::Refresh); }
  void populateFields() override { record(WindowEvent::Kind::Populate); }
  void postQuit(int exitCode) override { record(WindowEvent::Kind::Quit).exitCode = exitCode; }
  void transferProgress(int done, int total) override {
    WindowEvent& event = record(WindowEvent::Kind::Progress);
    event.done = done;
    event.total = total;
  }

  WindowEvent& record(WindowEvent::Kind kind) {
    WindowEvent event;
    event.kind = kind;
    events.push_back(event);
    return events.back();
  }

  // The events without the progress reports, as one word each: "message", "refresh", "populate",
  // "quit", "question", "defaults".
  std::vector<std::string> sequence() const {
    std::vector<std::string> words;
    for (const auto& e : events)
      if (e.kind != WindowEvent::Kind::Progress)
        words.push_back(kindWord(e.kind));
    return words;
  }

  // Every event in order, the progress reports too, with what tells one apart from another of its
  // kind: "message TEXT", "progress DONE/TOTAL", "quit CODE"; the others as in sequence().
  std::vector<std::string> transcript() const {
    std::vector<std::string> lines;
    for (const auto& e : events) {
      std::string line = kindWord(e.kind);
      if (e.kind == WindowEvent::Kind::Message)
        line += " " + settings::utf8FromUtf16(e.text);
      else if (e.kind == WindowEvent::Kind::Progress)
        line += " " + std::to_string(e.done) + "/" + std::to_string(e.total);
      else if (e.kind == WindowEvent::Kind::Quit)
        line += " " + std::to_string(e.exitCode);
      lines.push_back(std::move(line));
    }
    return lines;
  }

  static std::string kindWord(WindowEvent::Kind kind) {
    switch (kind) {
      case WindowEvent::Kind::Message:
        return "message";
      case WindowEvent::Kind::Refresh:
        return "refresh";
      case WindowEvent::Kind::Populate:
        return "populate";
      case WindowEvent::Kind::Quit:
        return "quit";
      case WindowEvent::Kind::Question:
        return "question";
      case WindowEvent::Kind::Defaults:
        return "defaults";
      case WindowEvent::Kind::Progress:
        return "progress";
    }
    return "";
  }

  std::vector<WindowEvent> messages() const {
    std::vector<WindowEvent> found;
    for (const auto& e : events)
      if (e.kind == WindowEvent::Kind::Message)
        found.push_back(e);
    return found;
  }

  std::vector<WindowEvent> questions() const {
    std::vector<WindowEvent> found;
    for (const auto& e : events)
      if (e.kind == WindowEvent::Kind::Question)
        found.push_back(e);
    return found;
  }

  std::vector<std::pair<int, int>> progress() const {
    std::vector<std::pair<int, int>> found;
    for (const auto& e : events)
      if (e.kind == WindowEvent::Kind::Progress)
        found.emplace_back(e.done, e.total);
    return found;
  }
};

}  // namespace trimwerk::testing
