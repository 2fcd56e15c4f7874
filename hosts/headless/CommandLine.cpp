// Parsing pipwick's command line into a command, options and flags.
#include "hosts/headless/CommandLine.h"

#include <cmath>
#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/platform/DeviceLanguage.h"

namespace pipwick {

// Walks the arguments once and takes the next one along when an option needs a value. A name
// missing from flags counts as needing one; unknown names are not refused here, so the commands
// check them beforehand.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              const std::vector<std::string>& flags,
                                              std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            cl.positional_.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::string value;
        size_t eq = name.find('=');
        // Tested on the whole text for --grid, and again once the value is cut off for --grid=yes.
        bool isFlag = std::find(flags.begin(), flags.end(), name) != flags.end();
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            isFlag = std::find(flags.begin(), flags.end(), name) != flags.end();
            if (isFlag) {
                if (value == "yes" || value == "true" || value == "on" || value == "1") {
                    value.clear();
                } else if (value == "no" || value == "false" || value == "off" || value == "0") {
                    // Erasing lets the last mention win: --grid --grid=no ends unset, --grid=no
                    // --grid ends set.
                    cl.values_.erase(name);
                    continue;
                } else {
                    error =
                        "option --" + name + " takes no value (or yes or no), not '" + value + "'";
                    return std::nullopt;
                }
            }
        } else if (!isFlag) {
            if (i + 1 >= args.size()) {
                error = "option --" + name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so --level -3 stores -3 and
            // leaves the refusal to the caller's range check.
            value = args[++i];
        }
        cl.values_[name] = value;
    }
    return cl;
}

// The fallback is for an absent option; --res= counts as given and returns empty text.
std::string CommandLine::get(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

std::optional<long> CommandLine::getLong(const std::string& name, bool& ok) const {
    ok = true;
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // make a good number fail.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // Refuses empty text, as from --level=, characters left after the number, as in 12x, and a
    // value outside long.
    if (*s == '\0' || *end != '\0' || errno == ERANGE) {
        ok = false;
        return std::nullopt;
    }
    return v;
}

std::optional<long> CommandLine::getInt(const std::string& name, bool& ok) const {
    std::optional<long> v = getLong(name, ok);
    // Every caller converts to int: a larger number would wrap to another one.
    if (v && (*v < INT_MIN || *v > INT_MAX)) {
        ok = false;
        return std::nullopt;
    }
    return v;
}

bool CommandLine::getSeed(unsigned& seed, std::string& error) const {
    bool ok = true;
    // getLong, not getInt, because seeds above 2147483647 are allowed and getInt would refuse them
    // where int has 32 bits.
    std::optional<long> value = getLong("seed", ok);
    if (!ok || (value && (*value < 0 || *value > 0xffffffffL))) {
        error = "--seed takes a number from 0 to 4294967295";
        return false;
    }
    seed = value ? static_cast<unsigned>(*value) : 1u;
    return true;
}

bool CommandLine::getLanguage(pw::LanguageType& language, std::string& error) const {
    if (!has("lang")) {
        language = pw::languageFromEnvironment();
        return true;
    }
    std::optional<pw::LanguageType> given = pw::languageFromOption(get("lang"));
    if (!given) {
        error = "--lang takes en or fr";
        return false;
    }
    language = *given;
    return true;
}

// Looks at arguments that begin with --, even one meant as another option's value. The name stops
// before an equals sign: --level=3 gives 7 - 2 = 5 characters, level.
std::string CommandLine::unknownOption(const std::vector<std::string>& args,
                                       const std::vector<std::string>& known) {
    for (const std::string& a : args) {
        if (a.rfind("--", 0) != 0) continue;
        std::string name =
            a.substr(2, a.find('=') == std::string::npos ? std::string::npos : a.find('=') - 2);
        if (std::find(known.begin(), known.end(), name) == known.end()) return name;
    }
    return "";
}

// The characters are checked by hand because strtod alone would also take 1e5, inf or leading
// spaces. So -.5 and 5. pass, while a lone sign or point fails for want of a digit. value is
// untouched when the text is refused before the conversion.
bool parseDecimal(const std::string& text, double& value) {
    if (text.empty() || text.size() > 24) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

}  // namespace pipwick
