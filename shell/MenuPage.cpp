/*
 * Assembles the shared parts of a menu page from the UI factory. Heading parts take their names
 * from the page, and icons are reached as a button's first child.
 */
#include "shell/MenuPage.h"

#include "core/Quaternion.h"
#include "level/KeepsClearOfBanner.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"

namespace menu_page {

platform::GameObject& Page(platform::UiFactory& ui, const std::string& name, int sortOrder, bool backdrop) {
  platform::GameObject& canvas = ui.Canvas(name, sortOrder);
  // Without this the page would stop at the safe area and leave bare strips at the edges.
  canvas.GetComponent<platform::Canvas>()->fitSafeArea = false;
  if (backdrop) ui.Backdrop(canvas, name + "Backdrop", ui.theme().colors.screen);
  return canvas;
}

void Heading(platform::UiFactory& ui, platform::GameObject& page, const std::string& text) {
  platform::GameObject& row = ui.Widget(page, page.name() + "Heading", platform::UiAnchor::Top, {0, -40}, {1000, 110});
  ui.Label(row, page.name() + "Title", platform::UiAnchor::Centre, {0, 0}, {1000, 110}, text, ui.theme().type.title,
           ui.theme().colors.text);
  // Sits on the row, not the label, so the title moves with its row.
  row.AddComponent<KeepsClearOfBanner>().bannerPosition = platform::AdPosition::Top;
}

platform::Button& BackButton(platform::UiFactory& ui, platform::GameObject& page, const std::string& name,
                             std::function<void()> onClick) {
  platform::Button& back = ui.TextButton(page, name, platform::UiAnchor::BottomLeft, {40, 40}, {300, 110}, "BACK",
                                         ui.theme().colors.neutral, std::move(onClick), "Arrow");
  // The arrow icon points up; a quarter turn counter-clockwise makes it point left.
  IconOf(back).transform().SetLocalRotation(core::Quaternion::Euler(0, 0, 90));
  return back;
}

// Needs a button made with an icon, and the icon must stay its first child.
platform::GameObject& IconOf(platform::Button& button) {
  return button.gameObject().transform().GetChild(0)->gameObject();
}

}  // namespace menu_page
