/*
 * Builds UI objects from small steps: `Widget` and `Fill` create an object under a parent and give
 * it a `UiRect`, `Panel`, `Backdrop` and `Label` put one graphic on it, and the themed pieces add
 * a rounded sprite, a button and child icons or captions. A button sits on the same object as its
 * face image, while its icon and caption are children of that object and so are placed inside the
 * face.
 */
#include "platform/ui/UiFactory.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiRect.h"

namespace platform {

GameObject& UiFactory::Canvas(const std::string& name, int sortOrder) {
  GameObject& object = engine_.CreateObject(name);
  object.SetLayer(5);  // the UI layer
  // The qualified name is needed because plain `Canvas` means this method inside the class.
  object.AddComponent<platform::Canvas>().sortOrder = sortOrder;
  return object;
}

GameObject& UiFactory::Widget(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                              core::Vector2 size) {
  GameObject& object = engine_.CreateObject(name, &parent.transform());
  object.SetLayer(5);
  UiRect& rect = object.AddComponent<UiRect>();
  // Equal anchors leave no anchored part to stretch, so `size` alone decides how large the widget
  // is, whatever the parent measures.
  rect.anchorMin = rect.anchorMax = anchor;
  // The pivot follows the anchor, so offsets run from matching points: with `TopRight` and {-20,
  // -20}, the widget's top right corner lies 20 units left of and below the parent's.
  rect.pivot = anchor;
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
  return object;
}

GameObject& UiFactory::Fill(GameObject& parent, const std::string& name) {
  GameObject& object = engine_.CreateObject(name, &parent.transform());
  object.SetLayer(5);
  object.AddComponent<UiRect>().Stretch();
  return object;
}

Image& UiFactory::Backdrop(GameObject& parent, const std::string& name, Color color) {
  Image& image = Fill(parent, name).AddComponent<Image>();
  image.color = color;
  return image;
}

Image& UiFactory::Panel(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                        core::Vector2 size, Color color) {
  Image& image = Widget(parent, name, anchor, offset, size).AddComponent<Image>();
  image.color = color;
  return image;
}

Text& UiFactory::Label(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                       core::Vector2 size, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
  Text& label = Widget(parent, name, anchor, offset, size).AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

Button& UiFactory::ButtonWithLabel(GameObject& parent, const std::string& name, core::Vector2 anchor,
                                   core::Vector2 offset, core::Vector2 size, const std::string& caption, Color face,
                                   std::function<void()> onClick) {
  Image& image = Panel(parent, name, anchor, offset, size, face);
  Button& button = MakeButton(image, std::move(onClick));
  if (!caption.empty()) {
    Text& label = engine_.CreateObject(name + "Label", &image.transform()).AddComponent<Text>();
    label.gameObject().AddComponent<UiRect>().Stretch();
    label.text = caption;
    // The cast rounds down: a face 90 units high gives 37.8, so type size 37.
    label.fontSize = static_cast<int>(size.y * 0.42f);
    label.color = Color::white();
    label.alignment = TextAnchor::MiddleCenter;
  }
  return button;
}

Button& UiFactory::MakeButton(Image& face, std::function<void()> onClick) {
  Button& button = face.gameObject().AddComponent<Button>();
  // An empty function is not bound, since calling an empty std::function throws.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

Image& UiFactory::RoundedPanel(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                               core::Vector2 size, Color color, float radius) {
  Image& image = Panel(parent, name, anchor, offset, size, color);
  // Only a negative radius falls back to the theme; 0 is passed on as given. The sprite's name
  // holds the radius as a share of the shorter side, 26 percent for radius 26 on a 400 by 100
  // face, so resizing the image later scales its corners too.
  image.sprite = SpriteShapes::RoundedRect(radius < 0 ? theme_.buttonRadius : radius, size);
  return image;
}

// `canvas` must itself carry a Canvas component, as the lookup is used without a null test.
// Turning `fitSafeArea` off affects everything else laid out on that canvas as well. The result is
// the window alone: its backdrop is a sibling, so hiding or destroying the window leaves the
// dimming in place.
GameObject& UiFactory::Window(GameObject& canvas, const std::string& name, core::Vector2 size, const std::string& title,
                              core::Vector2 offset) {
  // The backdrop reaches past the safe area, to the screen's edges.
  canvas.GetComponent<platform::Canvas>()->fitSafeArea = false;
  // Created before the window, because siblings are drawn in order and the backdrop has to lie
  // beneath it.
  Backdrop(canvas, name + "Backdrop", theme_.colors.backdrop);
  GameObject& window =
      RoundedPanel(canvas, name, UiAnchor::Centre, offset, size, theme_.colors.window, theme_.windowRadius)
          .gameObject();
  // With the pivot at the top, the title takes the band from 30 to 120 units below the window's
  // upper edge.
  Label(window, name + "Title", UiAnchor::Top, {0, -30}, {size.x, 90}, title, theme_.type.title, theme_.colors.text);
  return window;
}

Image& UiFactory::Icon(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                       core::Vector2 size, const std::string& shape, Color color) {
  Image& icon = Panel(parent, name, anchor, offset, size, color);
  icon.sprite = shape;
  // Without this, a press on the icon would stop there and not reach the button face under it.
  icon.raycastTarget = false;
  return icon;
}

Button& UiFactory::TextButton(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                              core::Vector2 size, const std::string& caption, Color face, std::function<void()> onClick,
                              const std::string& icon) {
  Image& image = RoundedPanel(parent, name, anchor, offset, size, face);
  Button& button = MakeButton(image, std::move(onClick));
  // With the standard theme, a 400 by 100 button gets an icon of side 62 whose centre is 50 from
  // the left edge, so it spans 19 to 81. The caption then starts at 81 and is centred in the
  // remaining 319 units, not on the whole button.
  const float iconSide = size.y * theme_.iconShare;
  // With an icon, the caption takes the room to its right.
  const float captionLeft = icon.empty() ? 0 : size.y * 0.5f + iconSide * 0.5f;
  if (!icon.empty()) {
    Icon(image.gameObject(), name + "Icon", UiAnchor::Left, {size.y * 0.5f - iconSide * 0.5f, 0}, {iconSide, iconSide},
         icon, theme_.colors.light);
  }
  if (!caption.empty()) {
    Label(image.gameObject(), name + "Label", UiAnchor::Left, {captionLeft, 0}, {size.x - captionLeft, size.y}, caption,
          static_cast<int>(size.y * theme_.captionShare), theme_.colors.text);
  }
  return button;
}

Button& UiFactory::IconButton(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                              core::Vector2 size, const std::string& icon, Color face, std::function<void()> onClick) {
  Image& image = RoundedPanel(parent, name, anchor, offset, size, face);
  Button& button = MakeButton(image, std::move(onClick));
  // Taking the shorter side keeps the icon inside a narrow face: 80 by 120 gives a side of 49.6.
  const float side = std::min(size.x, size.y) * theme_.iconShare;
  Icon(image.gameObject(), name + "Icon", UiAnchor::Centre, {0, 0}, {side, side}, icon, theme_.colors.light);
  return button;
}

}  // namespace platform
