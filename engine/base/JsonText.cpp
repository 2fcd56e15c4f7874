// The runtime's guarded JSON parse: comments allowed, nesting bounded, errors reported, not thrown.
#include "engine/base/JsonText.h"

#include <memory>

namespace pw {

namespace {
// Layouts are the deepest files we read; a widget tree nests a few levels a widget.
constexpr int kNestingLimit = 256;
}  // namespace

bool parseJsonText(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["stackLimit"] = kNestingLimit;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        ok = false;  // the reader throws past its nesting limit
    }
    if (!ok) root = Json::Value();
    return ok;
}

}  // namespace pw
