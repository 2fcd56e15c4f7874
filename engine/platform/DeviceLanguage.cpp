/*
 * Turns locale names, environment variables and command-line values into a LanguageType; the
 * environment look-up passes the first value it finds to the locale parser.
 */
#include "engine/platform/DeviceLanguage.h"

#include <cstdlib>

namespace pw {

LanguageType languageFromLocale(const std::string& name) {
    // The third character must end the language part: "fr_CA" and "FR" match, "fro" falls to
    // English.
    bool french =
        name.size() >= 2 && (name[0] == 'f' || name[0] == 'F') &&
        (name[1] == 'r' || name[1] == 'R') &&
        (name.size() == 2 || name[2] == '_' || name[2] == '-' || name[2] == '.' || name[2] == '@');
    return french ? LanguageType::FRENCH : LanguageType::ENGLISH;
}

LanguageType languageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable is passed over like an unset one.
        if (value && *value) return languageFromLocale(value);
    }
    return LanguageType::ENGLISH;
}

std::optional<LanguageType> languageFromOption(const std::string& value) {
    if (value == "en") return LanguageType::ENGLISH;
    if (value == "fr") return LanguageType::FRENCH;
    return std::nullopt;
}

}  // namespace pw
