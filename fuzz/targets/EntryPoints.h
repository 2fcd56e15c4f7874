/*
 * Declares one function per kind of input, all with the signature of Entry, so that the table in
 * Targets.cpp can hold them as plain function pointers. A new one needs a declaration here and a
 * row in that table.
 */
#pragma once
// The entry point of each fuzz target; targets() in Targets.cpp lists them.

#include <cstddef>
#include <cstdint>

namespace fuzz {

int gameConfigFile(const uint8_t* data, size_t size);
int levelFile(const uint8_t* data, size_t size);
int bubbleCatalogue(const uint8_t* data, size_t size);
int layoutFile(const uint8_t* data, size_t size);
int armatureFile(const uint8_t* data, size_t size);
int particleFile(const uint8_t* data, size_t size);
int spriteSheet(const uint8_t* data, size_t size);
int bitmapFont(const uint8_t* data, size_t size);
int pngFile(const uint8_t* data, size_t size);
int resourcePack(const uint8_t* data, size_t size);
int saveFile(const uint8_t* data, size_t size);
int storeFile(const uint8_t* data, size_t size);
int playedLevel(const uint8_t* data, size_t size);

}  // namespace fuzz
