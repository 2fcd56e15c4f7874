#pragma once
// Parsing of the runtime's JSON files (sheets, layouts, animations): comments allowed, nesting
// bounded, and a hostile file is refused instead of throwing out of the reader.

#include <json/json.h>

#include <string>

namespace pw {

/// Parses `text` into `root`; false (and `root` null) when it is not well-formed JSON or nests
/// deeper than any of our files do.
bool parseJsonText(const std::string& text, Json::Value& root);

}  // namespace pw
