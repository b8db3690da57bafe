// ScreenTable: every screen of the game in the scene builders' table, so that screens and
// the battle switch to each other without knowing each other.
#pragma once

namespace ScreenTable {

// The default table (after SceneBuilders::reset()).
void install();

}  // namespace ScreenTable
