#pragma once
// What every fuzz target runs in: a quiet log, a fixed clock and a private writable folder
// (under /dev/shm where there is one: the save file and the store write to it on every input).

#include <string>

namespace fuzz {

/// Sets the runtime up on the first call; later calls only empty the writable folder.
void prepareRuntime();
/// The writable folder, ending with '/'.
const std::string& writableDir();
/// The shipped file `name` of the source tree ("res/config"); empty when missing.
const std::string& shippedFile(const std::string& name);

}  // namespace fuzz
