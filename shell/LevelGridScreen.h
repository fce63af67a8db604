#pragma once

namespace core {
struct LevelPrefabs;
}
namespace platform {
class UiFactory;
}
class MainMenuManager;

/// Builds the level grid's screen on its own canvas, hidden: 18 level buttons
/// ("LevelButton01" ... "LevelButton18", 6 by 3) run by a `LevelManager`, the page buttons
/// "LevelPrevious" and "LevelNext" and the back button "LevelBack".
void BuildLevelGrid(platform::UiFactory& ui, MainMenuManager& menu, const core::LevelPrefabs& levels);
