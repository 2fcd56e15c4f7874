#pragma once
// Builds widget trees from layout files (`*.ExportJson`, see docs/formats.md) and finds widgets
// in them by name.

#include <string>

#include "engine/ui/Widget.h"

namespace pw::ui {

class LayoutReader {
public:
    /// Loads a layout file (looked up in the layout folder first). nullptr (and a log line)
    /// when the file is missing or malformed; missing pictures and fonts still load (empty).
    /// The widget is autoreleased.
    static Widget* widgetFromJsonFile(const std::string& file);
    /// The same from the text of a layout file; `name` is used in log lines.
    static Widget* widgetFromJsonString(const std::string& text, const std::string& name);
};

namespace Helper {
/// The first widget named `name` in the tree below `root` (root included), depth first in
/// child order; nullptr when there is none.
Widget* seekWidgetByName(Widget* root, const std::string& name);
Widget* seekWidgetByTag(Widget* root, int tag);
/// The first widget child (direct only) named `name`.
Widget* getChildWidgetByName(Node* parent, const std::string& name);
}  // namespace Helper

}  // namespace pw::ui
