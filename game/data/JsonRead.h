#pragma once
// Tolerant reading of the game's JSON files. Every accessor accepts any value: a missing key,
// a value of the wrong type or a number out of range reads as the documented default (0, the
// empty text, an empty list) instead of throwing.

#include <json/json.h>

#include <string>

namespace jsonread {

/// Parses `text` (comments allowed) into `out`; false (and `out` null) on any error, with
/// `error` (when given) set to where and what: "line 3, column 14: Missing ',' or '}'".
bool parse(const std::string& text, Json::Value& out, std::string* error = nullptr);

/// The member `key` of an object; the null value when `v` is not an object or lacks it.
const Json::Value& field(const Json::Value& v, const char* key);
/// Element `i` of an array; the null value when `v` is not an array or `i` is out of range.
const Json::Value& at(const Json::Value& v, int i);
/// Number of elements of an array; 0 for anything else.
int size(const Json::Value& v);

/// A number (or bool) as int, clamped to the int range; `fallback` for anything else.
int toInt(const Json::Value& v, int fallback = 0);
float toFloat(const Json::Value& v, float fallback = 0.f);
/// A string as it is; `fallback` for anything else.
std::string toString(const Json::Value& v, const std::string& fallback = "");

/// True when `v` is present and not null.
inline bool present(const Json::Value& v) {
    return !v.isNull();
}

}  // namespace jsonread
