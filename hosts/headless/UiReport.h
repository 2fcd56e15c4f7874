#pragma once
// What `pipwick ui` prints after each step: one JSON object, built by one function per group
// of fields. A later screen adds its fields as one more entry of uiFields(); the fields of an
// entry are never renamed.

#include <json/json.h>

#include <string>
#include <vector>

namespace pipwick {

class UiSession;

struct UiField {
    const char* group;  // what the entry adds, for the reader of this table
    void (*write)(const UiSession& session, Json::Value& out);
};

/// Every field group, in the order they appear in the object.
const std::vector<UiField>& uiFields();

/// The object printed after `step` ("launch" for the state before the first step).
Json::Value uiReport(const UiSession& session, const std::string& step);

/// The object as one line of JSON.
std::string uiReportLine(const Json::Value& report);

}  // namespace pipwick
