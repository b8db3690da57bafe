// The game's version, as a recorded run names it: a replay of another version is refused,
// since its frames need not play the same. Raise it with every release.
#pragma once

inline constexpr const char* kGameVersion = "1.0.0";
