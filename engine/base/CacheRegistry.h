#pragma once
// Caches of parsed resources that live above the scene layer (particle definitions and the
// like) register how to empty themselves here, so that the director can drop every cache when
// the runtime is reset without knowing the layers above it.

namespace pw {

/// Adds `clear` to the caches emptied by clearRegisteredCaches (once per function).
void registerCache(void (*clear)());
/// Empties every registered cache.
void clearRegisteredCaches();

}  // namespace pw
