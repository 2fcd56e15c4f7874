// The device language from a locale name and from the environment a Linux user sets.

#include <gtest/gtest.h>

#include "engine/platform/DeviceLanguage.h"
#include "tests/support/ScopedEnv.h"

using pw::LanguageType;

namespace {
// Checks how a locale name, the process environment and a language option each map to a language.
// The environment table uses null for a variable that should be unset, and the helper turns it
// into nullopt so that unset and empty stay two different inputs for ScopedEnv.
std::optional<std::string> maybe(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}
}  // namespace

TEST(DeviceLanguage, FrenchLocalesAreFrenchEverythingElseEnglish) {
    // "fri" shows that starting with "fr" is not enough, and "FR_fr" that letter case is ignored.
    const std::pair<const char*, LanguageType> cases[] = {
        {"fr_FR.UTF-8", LanguageType::FRENCH}, {"fr", LanguageType::FRENCH},
        {"fr_CA", LanguageType::FRENCH},       {"FR_fr", LanguageType::FRENCH},
        {"fr-BE", LanguageType::FRENCH},       {"en_US.UTF-8", LanguageType::ENGLISH},
        {"C", LanguageType::ENGLISH},          {"POSIX", LanguageType::ENGLISH},
        {"", LanguageType::ENGLISH},           {"fri", LanguageType::ENGLISH},
        {"de_DE", LanguageType::ENGLISH},
    };
    for (const auto& [name, want] : cases)
        EXPECT_EQ(pw::languageFromLocale(name), want) << name;
}

TEST(DeviceLanguage, TheEnvironmentIsReadInTheLibrarysOrder) {
    struct Case {
        const char *all, *messages, *lang;
        LanguageType want;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG: in the third row en_GB hides the French LANG.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, LanguageType::ENGLISH},
        {nullptr, nullptr, "fr_FR.UTF-8", LanguageType::FRENCH},
        {nullptr, "en_GB", "fr_FR", LanguageType::ENGLISH},
        {"fr_FR", "en_GB", "en_US", LanguageType::FRENCH},
        {"", "fr_BE", "en_US", LanguageType::FRENCH},  // an empty variable counts as unset
    };
    for (const Case& c : cases) {
        // Each round sets or clears all three, so the machine's own locale cannot decide a case.
        pwtest::ScopedEnv all("LC_ALL", maybe(c.all));
        pwtest::ScopedEnv messages("LC_MESSAGES", maybe(c.messages));
        pwtest::ScopedEnv lang("LANG", maybe(c.lang));
        EXPECT_EQ(pw::languageFromEnvironment(), c.want);
    }
    EXPECT_EQ(pw::languageFromOption("fr"), LanguageType::FRENCH);
    EXPECT_EQ(pw::languageFromOption("en"), LanguageType::ENGLISH);
    // An unsupported option gives no language, whereas an unsupported locale falls back to
    // English.
    EXPECT_EQ(pw::languageFromOption("de"), std::nullopt);
}
