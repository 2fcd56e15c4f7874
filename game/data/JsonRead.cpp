/*
 * Parses JSON text and reads values from it without failing on an unexpected shape. A document
 * comes out of parse either complete or null; field and at then step into it, and the conversions
 * turn the value reached into a plain type or a fallback. A failed step yields one shared null
 * value that the next step accepts, so calls can be nested without checks between them. The steps
 * return references into the document, which must outlive them and stay unchanged.
 */
#include "game/data/JsonRead.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace jsonread {

namespace {
// Lives as long as the program, so a reference to it stays valid after field or at returns.
const Json::Value kNull;
}

namespace {

// "line L, column C" (both from 1) of byte `offset` of `text`.
std::string place(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool parse(const std::string& text, Json::Value& out, std::string* error) {
    out = Json::Value();
    Json::Reader reader(Json::Features::all());  // comments allowed
    try {
        // The reader bounds its nesting depth and throws past it; hostile input lands here.
        if (reader.parse(text, out, false)) return true;
        if (error) {
            std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
            *error = errors.empty() ? "not JSON"
                                    : place(text, static_cast<size_t>(errors[0].offset_start)) +
                                          ": " + errors[0].message;
        }
    } catch (const std::exception&) {
        if (error) *error = "nested too deeply";
    }
    // A failed parse may already have filled part of the document, so it is emptied again.
    out = Json::Value();
    return false;
}

const Json::Value& field(const Json::Value& v, const char* key) {
    if (!v.isObject()) return kNull;
    // find neither adds a missing key nor throws; it returns a null pointer, which becomes the
    // shared null value.
    const Json::Value* found = v.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : kNull;
}

const Json::Value& at(const Json::Value& v, int i) {
    if (!v.isArray() || i < 0 || static_cast<Json::ArrayIndex>(i) >= v.size()) return kNull;
    return v[static_cast<Json::ArrayIndex>(i)];
}

int size(const Json::Value& v) {
    if (!v.isArray()) return 0;
    return v.size() > static_cast<Json::ArrayIndex>(INT_MAX) ? INT_MAX : static_cast<int>(v.size());
}

int toInt(const Json::Value& v, int fallback) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isInt()) return v.asInt();
    // Values that fit an int have returned above, so an unsigned one arriving here is too large:
    // 3000000000 reads as INT_MAX.
    if (v.isUInt() || v.isUInt64()) return INT_MAX;
    if (v.isInt64()) return v.asInt64() < 0 ? INT_MIN : INT_MAX;
    if (v.isDouble()) {
        double d = v.asDouble();
        // NaN fails both comparisons below and would reach the cast, whose result is then
        // undefined.
        if (std::isnan(d)) return fallback;
        if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
        // The fraction is cut towards zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<int>(d);
    }
    return fallback;
}

float toFloat(const Json::Value& v, float fallback) {
    if (v.isBool()) return v.asBool() ? 1.f : 0.f;
    if (v.isNumeric()) {
        // Past float's range the conversion is undefined: such values are clamped.
        double d = v.asDouble();
        if (std::isnan(d)) return fallback;
        return static_cast<float>(std::clamp(d, -double(FLT_MAX), double(FLT_MAX)));
    }
    return fallback;
}

std::string toString(const Json::Value& v, const std::string& fallback) {
    return v.isString() ? v.asString() : fallback;
}

}  // namespace jsonread
