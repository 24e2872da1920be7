// Shell completion for trimwerk-cli, made from the command table and the settings table: the
// build runs `trimwerk-cli completion bash|zsh|fish` and installs what it prints, so that the
// scripts can never offer a word the program does not take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trimwerk::cli {

// The completion script for `shell` ("bash", "zsh" or "fish"); nullopt for another name.
std::optional<std::string> completionScript(std::string_view shell);

}  // namespace trimwerk::cli
