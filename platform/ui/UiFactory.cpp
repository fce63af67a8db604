#include "platform/ui/UiFactory.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace platform {

GameObject& UiFactory::Canvas(const std::string& name, int sortOrder) {
  GameObject& object = engine_.CreateObject(name);
  object.SetLayer(5);  // the UI layer
  object.AddComponent<platform::Canvas>().sortOrder = sortOrder;
  return object;
}

GameObject& UiFactory::Widget(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                              core::Vector2 size) {
  GameObject& object = engine_.CreateObject(name, &parent.transform());
  object.SetLayer(5);
  UiRect& rect = object.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = anchor;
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
  Button& button = image.gameObject().AddComponent<Button>();
  if (onClick) button.onClick.AddListener(std::move(onClick));
  if (!caption.empty()) {
    Text& label = engine_.CreateObject(name + "Label", &image.transform()).AddComponent<Text>();
    label.gameObject().AddComponent<UiRect>().Stretch();
    label.text = caption;
    label.fontSize = static_cast<int>(size.y * 0.42f);
    label.color = Color::white();
    label.alignment = TextAnchor::MiddleCenter;
  }
  return button;
}

}  // namespace platform
