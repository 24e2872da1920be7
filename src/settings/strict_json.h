// Strict JSON for the documents the program takes back (settings files, the demonstration state):
// a member given twice in one object is refused, since which of the two counted would be the
// parser's choice and not the writer's; so is nesting deeper than the document can be. Members
// are read one by one, the first refusal naming where and what.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "settings/number_text.h"

namespace trimwerk::settings {

// Members keep the order they are written in, so a document reads top down as documented.
using Json = nlohmann::ordered_json;

struct StrictJson {
  enum class Problem {
    None,
    NotJson,  // the text is no JSON (detail: the parser's message, `byte`: where it stopped)
    Refused,  // JSON, but a member twice in one object or too deep (detail: which)
  };
  Json document;  // set when problem is None
  Problem problem = Problem::None;
  std::string detail;
  std::size_t byte = 0;  // NotJson: the byte the parser stopped at (1-based; 0 when not known)
};

// Parses `text`, refusing a repeated member and nesting deeper than `maxDepth` levels (the parser
// stops before it builds them). Never throws.
StrictJson parseStrictJson(std::string_view text, int maxDepth);

// What a JSON value is, for a message that refuses it: "a string", "an array", "an object", or
// the number, true, false or null itself (locale-independent).
std::string describeJson(const Json& value);

// A value quoted in a message, kept short (a hand edit may be long): its JSON text, cut after 40
// characters.
std::string shownJson(const Json& value);

// A JSON integer from 0 up, as these documents write their numbers: 3.0, "3", true and -1 are
// not; "-0" is 0.
std::optional<std::uint64_t> jsonUnsigned(const Json& value);

// Reads the members of a parsed document; the first refusal wins and every later read does
// nothing. `Problem` names the kinds of refusal a document has; `wrongMember` is the one for a
// member that is missing, of the wrong type or out of its range. `where` names the member in
// messages ("esc.size: missing").
template <typename Problem>
class JsonMemberReader {
 public:
  explicit JsonMemberReader(Problem wrongMember) : wrongMember_(wrongMember) {}

  bool failed() const { return failed_; }
  Problem problem() const { return problem_; }
  const std::string& detail() const { return detail_; }

  void refuse(Problem problem, std::string detail) {
    if (failed_)
      return;
    failed_ = true;
    problem_ = problem;
    detail_ = std::move(detail);
  }
  void refuse(std::string detail) { refuse(wrongMember_, std::move(detail)); }

  // The member `key` of `object`, or null after refusing.
  const Json* member(const Json* object, const char* key, const std::string& where) {
    if (failed_ || object == nullptr)
      return nullptr;
    const auto it = object->find(key);
    if (it == object->end()) {
      refuse(where + ": missing");
      return nullptr;
    }
    return &*it;
  }

  const Json* object(const Json* parent, const char* key, const std::string& where) {
    const Json* value = member(parent, key, where);
    if (value && !value->is_object()) {
      refuse(where + ": expected an object, found " + describeJson(*value));
      return nullptr;
    }
    return value;
  }

  std::string text(const Json* parent, const char* key, const std::string& where) {
    const Json* value = member(parent, key, where);
    if (!value)
      return {};
    if (!value->is_string()) {
      refuse(where + ": expected a string, found " + describeJson(*value));
      return {};
    }
    return value->get<std::string>();
  }

  // A JSON integer from 0 to `max`: 3.0, "3", true and -1 are refused (as `problem`, else as a
  // wrong member).
  std::uint64_t integer(const Json* parent, const char* key, const std::string& where,
                        std::uint64_t max, std::optional<Problem> problem = std::nullopt) {
    const Json* value = member(parent, key, where);
    if (!value)
      return 0;
    if (const auto number = jsonUnsigned(*value); number && *number <= max)
      return *number;
    refuse(problem.value_or(wrongMember_), where + ": expected an integer from 0 to " +
                                               decimalText(max) + ", found " +
                                               describeJson(*value));
    return 0;
  }

  bool boolean(const Json* parent, const char* key, const std::string& where) {
    const Json* value = member(parent, key, where);
    if (!value)
      return false;
    if (!value->is_boolean()) {
      refuse(where + ": expected true or false, found " + describeJson(*value));
      return false;
    }
    return value->get<bool>();
  }

 private:
  Problem wrongMember_;
  bool failed_ = false;
  Problem problem_{};
  std::string detail_;
};

}  // namespace trimwerk::settings
