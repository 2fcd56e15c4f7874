#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new content:
// the bytes go to "<path>.tmp" beside it, are flushed to disk, the temporary file is renamed
// over the old one and the folder is synced so the rename itself is durable.

#include <cstddef>
#include <string>

/// True when the new content is in place; on failure the old file is left as it was.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);
