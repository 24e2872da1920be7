/*
 * Writes a path into a JSON object as valid UTF-8, adding an escaped-bytes member beside it only
 * when the path's bytes are not UTF-8.
 */
#include "cli/json_path.h"

#include "settings/utf_text.h"

namespace trimwerk::cli {

void putPath(Json& object, const std::string& key, std::string_view path) {
  object[key] = settings::utf8WithReplacement(path);
  if (!settings::isUtf8(path))
    object[key + "Bytes"] = settings::escapedBytes(path);
}

Json sourceJson(const char* kind, std::string_view path) {
  Json source{{"kind", kind}};
  putPath(source, "path", path);
  return source;
}

}  // namespace trimwerk::cli
