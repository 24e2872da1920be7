/*
 * Parses JSON through the library's callback parser, whose callback keeps one set of member names
 * per object still open and throws a private Refusal on a name seen twice in the same object or on
 * any event deeper than maxDepth. parseStrictJson turns that throw, the parser's own errors and
 * any other library error into a StrictJson result, so no exception leaves it. describeJson and
 * shownJson build pieces of refusal messages, and jsonUnsigned keeps only integers from zero up.
 */
#include "settings/strict_json.h"

#include <set>
#include <vector>

#include "settings/json_parser_message.h"

namespace trimwerk::settings {
namespace {

// Ends the parse at once: a member twice in one object, or too deep a nesting.
struct Refusal {
  std::string detail;
};

}  // namespace

StrictJson parseStrictJson(std::string_view text, int maxDepth) {
  StrictJson result;
  // Innermost object last; arrays push nothing, so a key always lands in the set of the object
  // that directly holds it.
  std::vector<std::set<std::string>> openObjects;
  const Json::parser_callback_t watch = [&openObjects, maxDepth](
                                            int depth, Json::parse_event_t event, Json& parsed) {
    // Checked on every event, so the parse stops at the first value past the limit, before
    // anything deeper is built.
    if (depth > maxDepth)
      throw Refusal{"nested deeper than " + decimalText(maxDepth) + " levels"};
    switch (event) {
      case Json::parse_event_t::object_start:
        openObjects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty())
          openObjects.pop_back();
        break;
      case Json::parse_event_t::key:
        // insert's second is false for a name already in this object: {"a":1,"a":2} is refused,
        // {"a":{"a":1}} is not, since the inner object has its own set.
        if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second)
          throw Refusal{"member " + shownJson(parsed) + " appears twice in one object"};
        break;
      default:
        break;
    }
    return true;
  };
  try {
    result.document = Json::parse(text.begin(), text.end(), watch);
  } catch (const Refusal& refusal) {
    result.problem = StrictJson::Problem::Refused;
    result.detail = refusal.detail;
  } catch (const Json::parse_error& error) {
    result.problem = StrictJson::Problem::NotJson;
    result.detail = jsonParserMessage(error.what());
    result.byte = error.byte;
  } catch (const std::exception& error) {
    // No position is known here, so byte stays 0.
    result.problem = StrictJson::Problem::NotJson;
    result.detail = jsonParserMessage(error.what());
  }
  return result;
}

std::string describeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return value.dump();  // a number, true, false or null: locale-independent text
  }
}

std::string shownJson(const Json& value) {
  constexpr std::size_t kMaxShown = 40;
  // Single line, non-ASCII escaped, and invalid UTF-8 replaced instead of throwing; being ASCII,
  // the cut below never splits a character.
  std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
  if (text.size() > kMaxShown)
    text = text.substr(0, kMaxShown) + "...";
  return text;
}

std::optional<std::uint64_t> jsonUnsigned(const Json& value) {
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>();
  // The library stores a literal with a minus sign as signed, so "-0" fails the unsigned test and
  // is accepted here.
  if (value.is_number_integer() && value.get<std::int64_t>() == 0)  // "-0"
    return 0;
  return std::nullopt;
}

}  // namespace trimwerk::settings
