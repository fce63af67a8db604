/*
 * Turns immediate-mode calls into placed rectangles, press answers and a draw list. A frame runs
 * BeginFrame, then BeginPass, SetOwner before each component and EndPass for the layout pass and
 * again for the draw pass, then EndFrame. The layout pass fills a tree of nodes; the draw pass
 * repeats the same calls and finds each node by its place in call order. Controls are named by
 * owner, window and ordinal, which lets a pointer's hold carry over from one frame to the next.
 * Presses are matched against the targets of the last finished frame, while the current frame's
 * targets, draws and records collect in separate lists for windows and for everything else.
 */
#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SpriteShapes.h"

namespace platform {
namespace {

// Text is measured without the font (the layout runs headless too): an average glyph
// width and line height, as shares of the type size.
constexpr float kGlyphWidthShare = 0.55f;
constexpr float kLineHeightShare = 1.25f;
// A window's title strip is at least this many times its title's type size.
constexpr float kTitleStripShare = 1.6f;

// The game's font holds Latin-1 only; the pad's arrow characters are drawn as the theme's
// triangle shape ("Play" points right), turned anticlockwise to point their way.
struct ShapeGlyph {
  std::string_view text;
  float degrees;
};
constexpr ShapeGlyph kShapeGlyphs[] = {
    {"▶", 0}, {"►", 0}, {"▲", 90}, {"◀", 180}, {"◄", 180}, {"▼", -90},
};

// Matches the whole text byte for byte, so an arrow followed by a word stays ordinary text. The
// result points into the constant table, or is null when the text has no shape.
const ShapeGlyph* ShapeGlyphFor(std::string_view text) {
  for (const ShapeGlyph& glyph : kShapeGlyphs) {
    if (glyph.text == text) return &glyph;
  }
  return nullptr;
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): "▶" is three bytes but
// counts as one. Counting bytes would make an arrow button three glyphs wide.
std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The size stops at zero when the padding is larger than the rectangle: width 10 with 8 on each
// side gives 0, not -6. The corner still moves by the left and top padding.
Rect Inset(const Rect& rect, const GuiOffset& by) {
  return {rect.x + static_cast<float>(by.left), rect.y + static_cast<float>(by.top),
          std::max(0.0f, rect.width - static_cast<float>(by.horizontal())),
          std::max(0.0f, rect.height - static_cast<float>(by.vertical()))};
}

}  // namespace

// Keeps a reference, so the engine must outlive the GUI. No scope exists yet: the first BeginPass
// creates it, and controls called before that would read the back of an empty vector.
Gui::Gui(Engine& engine) : engine_(engine), skin_(GuiSkin::FromTheme()) {}
Gui::~Gui() = default;

int Gui::RoundHalfToEven(float value) {
  if (!std::isfinite(value)) return 0;
  // Casting a double outside the range of int is undefined, so the value is clamped first. The
  // work is done in double because float cannot hold 2147483647 exactly.
  const double v = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
  const double below = std::floor(v);
  const double part = v - below;
  double rounded = below;
  if (part > 0.5) {
    rounded = below + 1;
  } else if (part == 0.5) {
    // The lower neighbour wins if it is even. For -2.5 it is -3, whose remainder is -1, so the
    // result is -2; for 2.5 it is 2, which stays.
    rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1;
  }
  return static_cast<int>(rounded);
}

// The frame.

void Gui::BeginFrame() {
  screenWidth_ = static_cast<float>(engine_.screen().width);
  screenHeight_ = static_cast<float>(engine_.screen().height);
  const EventSystem& ui = engine_.ui();
  // Runs once, ahead of both passes, so they see the same pointer state. It needs the new screen
  // height and the last frame's targets, which is why `targets_` is not cleared below.
  pointers_.Update(engine_.input(), screenHeight_, targets_,
                   [&ui](core::Vector2 at) { return ui.RaycastOver(kSortOrder, at) != nullptr; });
  baseDrawn_.clear();
  windowDrawn_.clear();
  baseDraws_.clear();
  windowDraws_.clear();
  baseTargets_.clear();
  windowTargets_.clear();
  // Only the counters restart; the images and texts stay allocated. The last frame's `draws_`
  // still point at them, so those draws must be used before the next draw pass overwrites the
  // objects.
  facesUsed_ = 0;
  textsUsed_ = 0;
}

void Gui::BeginPass(Pass pass) {
  pass_ = pass;
  // The cursor restarts per pass but not per component: one numbering runs through all owners. An
  // extra layout call on one pass shifts the index of every later element, in other components
  // too.
  layoutCursor_ = 0;
  drawOpen_.clear();
  if (pass == Pass::Layout) layout_.Clear();
  SetOwner(nullptr);
}

void Gui::SetOwner(const void* owner) {
  // Whatever the last component left open closes with it.
  scopes_.resize(1);
  // Closing depends on `pass_` to pick the layout tree or the draw pass's stack, so BeginPass sets
  // the pass and clears the old state before it calls this.
  CloseLayoutTo(0);
  scopes_[0] = Scope{{0, 0}, {0, 0, screenWidth_, screenHeight_}, -1, 0, false};
  owner_ = owner;
  ordinal_ = 0;
  windowDepth_ = 0;
}

// Closes the last component's layout nodes while the pass that opened them is still current.
void Gui::EndPass() { SetOwner(nullptr); }

void Gui::EndFrame() {
  drawn_ = baseDrawn_;
  drawn_.insert(drawn_.end(), windowDrawn_.begin(), windowDrawn_.end());
  draws_ = baseDraws_;
  draws_.insert(draws_.end(), windowDraws_.begin(), windowDraws_.end());
  targets_ = baseTargets_;
  targets_.insert(targets_.end(), windowTargets_.begin(), windowTargets_.end());
}

// Targets are kept with y down, so the point is turned over first: on a 720 pixel high screen, y
// 700 becomes 20.
bool Gui::Covers(core::Vector2 screenPosition) const {
  const core::Vector2 at{screenPosition.x, screenHeight_ - screenPosition.y};
  return std::any_of(targets_.begin(), targets_.end(),
                     [at](const GuiPointers::Target& target) { return target.rect.Contains(at); });
}

// The owner is compared as an address and never dereferenced. Its targets go at once because the
// next BeginFrame would still offer them presses, and a new component could later have the same
// address.
void Gui::Forget(const void* owner) {
  pointers_.Forget(owner);
  std::erase_if(targets_, [owner](const GuiPointers::Target& target) { return target.id.owner == owner; });
}

// Fixed rectangles.

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (pass_ == Pass::Draw) Record(Drawn::Kind::Label, Absolute(rect), text, style, false, false);
}

void Gui::Box(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (pass_ == Pass::Draw) Record(Drawn::Kind::Box, Absolute(rect), text, style, false, false);
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
  return Control(Drawn::Kind::Button, Absolute(rect), text, style);
}

bool Gui::RepeatButton(const Rect& rect, std::string_view text, const GuiStyle& style) {
  return Control(Drawn::Kind::RepeatButton, Absolute(rect), text, style);
}

bool Gui::Control(Drawn::Kind kind, const Rect& absolute, std::string_view text, const GuiStyle& style) {
  // The ordinal advances on both passes, so a control has the same id on each. Adding or leaving
  // out a control renumbers those after it in the same window, and a held pointer then belongs to
  // a different control.
  const GuiControlId id{owner_, scopes_.back().window, ordinal_++};
  const bool held = pointers_.Held(id);
  if (pass_ == Pass::Draw) {
    targetList().push_back({id, absolute});
    Record(kind, absolute, text, style, held, pointers_.Hovers(absolute));
  }
  if (kind == Drawn::Kind::RepeatButton) return held;
  // A click counts once: on the pass that draws.
  return pass_ == Pass::Draw && pointers_.Released(id);
}

Rect Gui::Window(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title,
                 const GuiStyle& style) {
  const Rect absolute = Absolute(rect);
  const float titleSize = static_cast<float>(ResolvedFontSize(style));
  // With type size 20 and top padding 10 the strip is 20 * 1.6 = 32 pixels, but never taller than
  // the window itself.
  const float strip =
      std::min(absolute.height, std::max(static_cast<float>(style.padding.top), titleSize * kTitleStripShare));
  // A depth rather than a flag, so leaving a nested window keeps the outer one drawing into the
  // window lists. The window's own target and face are added before its contents run, which puts
  // its controls above them.
  ++windowDepth_;
  if (pass_ == Pass::Draw) {
    // The face takes the presses on it, so nothing under the window is pressed through it.
    targetList().push_back({GuiControlId{}, absolute});
    Record(Drawn::Kind::Window, absolute, {}, style, false, false);
    const Rect stripRect{absolute.x + static_cast<float>(style.padding.left), absolute.y,
                         std::max(0.0f, absolute.width - static_cast<float>(style.padding.horizontal())), strip};
    Drawn& titleDrawn = drawnList().emplace_back();
    titleDrawn.kind = Drawn::Kind::WindowTitle;
    titleDrawn.rect = stripRect;
    titleDrawn.text = std::string(title);
    titleDrawn.fontSize = ResolvedFontSize(style);
    titleDrawn.alignment = style.alignment;
    titleDrawn.textColor = style.textColor;
    titleDrawn.wordWrap = style.wordWrap;
    // One line of title sits in the middle of the strip; a title wrapped onto more lines
    // grows down from there. The style's left, centre or right is kept.
    const float inset = std::max(0.0f, (strip - titleSize * kLineHeightShare) * 0.5f);
    const Rect titleRect{stripRect.x, absolute.y + inset, stripRect.width, std::max(0.0f, absolute.height - inset)};
    // Relies on the anchors being numbered row by row, three to a row: the remainder keeps the
    // column and, used as an anchor, means the top row.
    const int column = static_cast<int>(style.alignment) % 3;
    RecordText(titleRect, title, style, static_cast<TextAnchor>(column));
  }
  const int savedOrdinal = ordinal_;
  // Controls in a window count from 0, and the caller's count resumes afterwards, so a change in
  // the number of controls inside does not rename those outside.
  ordinal_ = 0;
  const Rect inside = Inset({absolute.x, absolute.y + strip, absolute.width, absolute.height - strip},
                            {style.padding.left, style.padding.right, 0, style.padding.bottom});
  // Fixed rectangles start at the window's corner, strip included, while layout calls fill
  // `inside`, below the strip. The current depth becomes the base, so ending groups in here cannot
  // close the caller's.
  scopes_.push_back(Scope{{absolute.x, absolute.y}, inside, id, LayoutDepth(), false});
  if (contents) contents(id);
  CloseLayoutTo(scopes_.back().layoutBase);
  scopes_.pop_back();
  ordinal_ = savedOrdinal;
  --windowDepth_;
  // The rectangle goes back as passed, relative to the caller's scope, not in whole-screen pixels.
  return rect;
}

// Layout.

std::size_t Gui::LayoutDepth() const { return pass_ == Pass::Layout ? layout_.depth() : drawOpen_.size(); }

// Takes one index per node on both passes. Only the layout pass builds the tree; the draw pass
// tracks just the nesting, which keeps LayoutDepth equal on both.
void Gui::OpenNode(GuiLayout::Kind kind, const Rect& areaRect) {
  const int index = layoutCursor_++;
  if (pass_ == Pass::Layout) {
    if (kind == GuiLayout::Kind::Area) {
      layout_.BeginArea(areaRect);
    } else {
      layout_.BeginGroup(kind);
    }
  } else {
    drawOpen_.push_back(index);
  }
}

void Gui::CloseNode() {
  if (pass_ == Pass::Layout) {
    layout_.End();
  } else if (!drawOpen_.empty()) {
    drawOpen_.pop_back();
  }
}

void Gui::CloseLayoutTo(std::size_t depth) {
  while (LayoutDepth() > depth) CloseNode();
}

// At or below the scope's base depth nothing of its own is open, so an area over its bounds is
// added. That area takes an index like any other node and stays open for the layout calls that
// follow.
void Gui::EnsureLayoutOpen() {
  const Scope& scope = scopes_.back();
  if (LayoutDepth() <= scope.layoutBase) OpenNode(GuiLayout::Kind::Area, scope.bounds);
}

void Gui::BeginArea(const Rect& rect) {
  const Rect absolute = Absolute(rect);
  OpenNode(GuiLayout::Kind::Area, absolute);
  // The depth is read after the area's node is opened, so the base includes it. In a new component
  // the area is depth 1; BeginVertical then adds the implicit area (2) and the group (3). EndArea
  // closes down to 1, then the area's own node.
  scopes_.push_back(Scope{{absolute.x, absolute.y}, absolute, scopes_.back().window, LayoutDepth(), true});
}

void Gui::EndArea() {
  if (!scopes_.back().area) return;  // no area open here: nothing to end
  CloseLayoutTo(scopes_.back().layoutBase);
  CloseNode();
  scopes_.pop_back();
}

void Gui::BeginVertical() {
  EnsureLayoutOpen();
  OpenNode(GuiLayout::Kind::Vertical, {});
}

void Gui::BeginHorizontal() {
  EnsureLayoutOpen();
  OpenNode(GuiLayout::Kind::Horizontal, {});
}

void Gui::EndVertical() {
  // The base depth stops an extra End from closing nodes that belong to an enclosing scope.
  if (LayoutDepth() > scopes_.back().layoutBase) CloseNode();
}

void Gui::EndHorizontal() { EndVertical(); }

void Gui::FlexibleSpace() {
  EnsureLayoutOpen();
  // The spacer takes a place in the numbering on the draw pass too; without this step every later
  // element would look up the wrong node.
  ++layoutCursor_;
  if (pass_ == Pass::Layout) layout_.AddFlexibleSpace();
}

Rect Gui::LayoutElement(std::string_view text, const GuiStyle& style, GuiLayoutOptions options) {
  EnsureLayoutOpen();
  const int index = layoutCursor_++;
  if (pass_ == Pass::Layout) {
    const float size = static_cast<float>(ResolvedFontSize(style));
    // A negative option means not given, so the size is estimated: "Play" at type size 20 is 4 *
    // 20 * 0.55 = 44 wide and 20 * 1.25 = 25 high, plus padding. A given size also turns off
    // stretching in that direction.
    const float width = options.width >= 0 ? options.width
                                           : static_cast<float>(CodePoints(text)) * size * kGlyphWidthShare +
                                                 static_cast<float>(style.padding.horizontal());
    const float height =
        options.height >= 0 ? options.height : size * kLineHeightShare + static_cast<float>(style.padding.vertical());
    layout_.AddElement(width, height, options.width < 0 && style.stretchWidth,
                       options.height < 0 && style.stretchHeight, style.margin);
    return {};
  }
  const GuiLayout::Node* node = layout_.Find(index, GuiLayout::Kind::Element);
  return node ? node->rect : Rect{};  // the calls changed since the layout pass: drawn next frame
}

void Gui::Label(std::string_view text, const GuiStyle& style, GuiLayoutOptions options) {
  const Rect rect = LayoutElement(text, style, options);
  if (pass_ == Pass::Draw) Record(Drawn::Kind::Label, rect, text, style, false, false);
}

bool Gui::Button(std::string_view text, const GuiStyle& style, GuiLayoutOptions options) {
  return Control(Drawn::Kind::Button, LayoutElement(text, style, options), text, style);
}

bool Gui::RepeatButton(std::string_view text, const GuiStyle& style, GuiLayoutOptions options) {
  return Control(Drawn::Kind::RepeatButton, LayoutElement(text, style, options), text, style);
}

// Drawing.

Rect Gui::Absolute(const Rect& rect) const {
  const core::Vector2 origin = scopes_.back().origin;
  return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
}

// The renderer wants the bottom-left corner with y up: on a 720 pixel high screen, y 10 with
// height 50 becomes 660.
Rect Gui::ToScreen(const Rect& rect) const {
  return {rect.x, screenHeight_ - rect.y - rect.height, rect.width, rect.height};
}

int Gui::ResolvedFontSize(const GuiStyle& style) const { return style.fontSize > 0 ? style.fontSize : skin_.fontSize; }

void Gui::Record(Drawn::Kind kind, const Rect& absolute, std::string_view text, const GuiStyle& style, bool held,
                 bool hovered) {
  Drawn& drawn = drawnList().emplace_back();
  drawn.kind = kind;
  drawn.rect = absolute;
  drawn.text = std::string(text);
  drawn.fontSize = ResolvedFontSize(style);
  drawn.alignment = style.alignment;
  drawn.textColor = style.textColor;
  drawn.wordWrap = style.wordWrap;
  drawn.held = held;
  // Held wins over hovered, so a pressed control shows its active colour while the pointer is on
  // it.
  const Color face = held ? style.activeBackground : hovered ? style.hoverBackground : style.normalBackground;
  RecordFace(absolute, face, style.cornerRadius);
  if (absolute.width <= 0.0f || absolute.height <= 0.0f) return;  // not laid out (the calls changed)
  RecordText(Inset(absolute, style.padding), text, style, style.alignment);
}

void Gui::RecordFace(const Rect& absolute, Color color, float radius) {
  if (color.a <= 0.0f || absolute.width <= 0.0f || absolute.height <= 0.0f) return;
  // The deque grows only when a frame needs more faces than any before it, and growing at the end
  // leaves earlier elements in place, so pointers already in the draw list stay valid.
  if (facesUsed_ == faces_.size()) faces_.emplace_back();
  Image& face = faces_[facesUsed_++];
  face.sprite = radius > 0 ? SpriteShapes::RoundedRect(radius, {absolute.width, absolute.height}) : std::string();
  face.color = color;
  RenderFrame::UiDraw draw;
  draw.image = &face;
  draw.rect = ToScreen(absolute);
  draw.color = color;
  drawList().push_back(draw);
}

// The alignment is passed apart from the style because a window title uses the top row whatever
// the style's row is.
void Gui::RecordText(const Rect& absolute, std::string_view text, const GuiStyle& style, TextAnchor alignment) {
  if (text.empty() || style.textColor.a <= 0.0f) return;
  if (const ShapeGlyph* glyph = ShapeGlyphFor(text)) {
    // A square of the type size, placed in the rectangle as the alignment places text.
    const float side = std::min({static_cast<float>(ResolvedFontSize(style)), absolute.width, absolute.height});
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Column and row 0, 1 and 2 take none, half or all of the spare room: a 20 pixel square in a
    // width of 100 starts at 0, 40 or 80.
    const Rect square{absolute.x + (absolute.width - side) * 0.5f * static_cast<float>(column),
                      absolute.y + (absolute.height - side) * 0.5f * static_cast<float>(row), side, side};
    if (facesUsed_ == faces_.size()) faces_.emplace_back();
    Image& shape = faces_[facesUsed_++];
    shape.sprite = "Play";
    shape.color = style.textColor;
    RenderFrame::UiDraw draw;
    draw.image = &shape;
    draw.rect = ToScreen(square);
    draw.color = style.textColor;
    draw.degrees = glyph->degrees;
    drawList().push_back(draw);
    return;
  }
  if (textsUsed_ == texts_.size()) texts_.emplace_back();
  // A reused text still holds its previous contents, so each field that varies between labels must
  // be set again here.
  platform::Text& label = texts_[textsUsed_++];
  label.text = std::string(text);
  label.fontSize = ResolvedFontSize(style);
  label.alignment = alignment;
  label.wordWrap = style.wordWrap;
  label.color = style.textColor;
  RenderFrame::UiDraw draw;
  draw.text = &label;
  draw.rect = ToScreen(absolute);
  draw.color = style.textColor;
  draw.scale = 1;  // GUI type sizes are pixels
  drawList().push_back(draw);
}

}  // namespace platform
