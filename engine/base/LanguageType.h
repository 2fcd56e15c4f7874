#pragma once
// The languages a device can report. Apart from the director, which holds the current one, so
// that the platform layer can name them without the scene graph.

namespace pw {

enum class LanguageType { ENGLISH, FRENCH, GERMAN, SPANISH, ITALIAN, OTHER };

}  // namespace pw
