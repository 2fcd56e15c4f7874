#pragma once
// Parsing of "pipwick COMMAND [--option value] [--flag]" arguments.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"

namespace pipwick {

class CommandLine {
public:
    /// Parses args (without the program and command names). `flags` lists the options that
    /// take no value: "--flag" sets one, "--flag=yes|true|on|1" too, "--flag=no|false|off|0"
    /// leaves it unset, any other value is refused. Returns std::nullopt and sets `error` on a
    /// malformed line.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            const std::vector<std::string>& flags,
                                            std::string& error);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::string get(const std::string& name, const std::string& fallback = "") const;
    /// The option as an integer; std::nullopt when absent; `ok` false when it is not a whole
    /// number inside the range of int.
    std::optional<long> getInt(const std::string& name, bool& ok) const;
    const std::vector<std::string>& positional() const { return positional_; }
    /// The --seed option into `seed` (1 when absent); false and `error` set when it is not a
    /// number from 0 to 4294967295.
    bool getSeed(unsigned& seed, std::string& error) const;
    /// The --lang option (en or fr) into `language`; without it the language of the
    /// environment (LC_ALL, LC_MESSAGES, LANG). False and `error` set for another value.
    bool getLanguage(pw::LanguageType& language, std::string& error) const;

    /// The name of the first "--name" in args that `known` does not list; empty when none.
    static std::string unknownOption(const std::vector<std::string>& args,
                                     const std::vector<std::string>& known);

private:
    /// The option as a decimal number of any size that fits a long; `ok` as for getInt.
    std::optional<long> getLong(const std::string& name, bool& ok) const;

    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

/// A strict decimal number as options and shot lists write it: an optional sign, digits with
/// at most one point, at most 24 characters; false for anything else or a value out of range.
bool parseDecimal(const std::string& text, double& value);

}  // namespace pipwick
