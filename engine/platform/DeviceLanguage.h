#pragma once
// The device language as a program on a desktop or a host system learns it: from a locale
// name ("fr_FR.UTF-8", "fr", "en_GB") or from the environment a Linux user sets.

#include <optional>
#include <string>

#include "engine/scene/Director.h"

namespace pw {

/// The language a locale name asks for: names starting "fr" are French, every other name
/// (the empty one, "C", "POSIX", "en_US" ...) English, the language the game always has.
LanguageType languageFromLocale(const std::string& name);

/// The first set of LC_ALL, LC_MESSAGES and LANG, as the C library orders them.
LanguageType languageFromEnvironment();

/// "en" or "fr" as a command line gives it; std::nullopt for anything else.
std::optional<LanguageType> languageFromOption(const std::string& value);

}  // namespace pw
