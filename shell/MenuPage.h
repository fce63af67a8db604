#pragma once

#include <functional>
#include <string>

namespace platform {
class Button;
class GameObject;
class UiFactory;
}  // namespace platform

/// The pieces every full-screen page of the menu is built from, in the theme.
namespace menu_page {

/// A full-screen page reaching the screen's edges; with `backdrop`, on the theme's screen
/// colour (the garage goes without, so its 3D corner shows through).
platform::GameObject& Page(platform::UiFactory& ui, const std::string& name, int sortOrder, bool backdrop = true);
/// A page's heading, kept below the standard banner at the top.
void Heading(platform::UiFactory& ui, platform::GameObject& page, const std::string& text);
/// The back button at a page's bottom left: an arrow pointing left.
platform::Button& BackButton(platform::UiFactory& ui, platform::GameObject& page, const std::string& name,
                             std::function<void()> onClick);
/// The icon of a button made with one: its first child.
platform::GameObject& IconOf(platform::Button& button);

}  // namespace menu_page
