#pragma once
// Whether a level's board can be laid out, checked the way `pipwick board` lays it out, in a
// branch so that the running game is left exactly as it was.

#include <string>

namespace pipwick::bot {

/// False with `error` set (one line naming the level) when level `level` (1 is the first)
/// does not exist or has no board that can be laid out.
bool levelLaysOut(int level, std::string& error);

}  // namespace pipwick::bot
