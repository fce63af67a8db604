#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vector2.h"
#include "platform/gui/GuiControlId.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/GuiLayoutOptions.h"
#include "platform/gui/GuiPointers.h"
#include "platform/gui/GuiSkin.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

class Engine;

/// The immediate-mode GUI: a component draws its controls by calling these from its
/// `OnGUI`, and a control's call says whether the player pressed it.
///
/// Coordinates: every `Rect` given to or returned by the GUI is in screen pixels with
/// (x, y) the TOP-left corner and y growing DOWN the screen, as immediate-mode screens are
/// written; (0, 0, W, H) is the whole screen. (The widgets' `Rect` is bottom-left, y up;
/// the GUI turns its rectangles over when it hands them to the renderer.) Inside an area
/// or a window, fixed rectangles are relative to the area's or window's top-left corner.
///
/// Passes: the engine runs the GUI after the late updates and before drawing (see
/// `Engine`), calling every live, enabled component's `OnGUI` twice per frame, in creation
/// order: first a layout pass, which records the layout calls and places them, then the
/// input and draw pass, which hands out the placed rectangles, answers the controls and
/// records what is drawn. Both passes of a frame see the same input: a repeat-button
/// answers the same on both; a button answers true once, on the draw pass of the frame its
/// pointer was released over it. Code in `OnGUI` should make the same calls on both passes
/// (act on what the controls answer; the draw pass is the one that counts).
///
/// Input: the mouse (button 0, while no finger is down) and every finger press on their
/// own. A press goes to the topmost control under it as the player saw it (the last frame's
/// controls, windows over the rest); the control holds that pointer until it lifts, so a
/// finger on one button is not disturbed by other fingers moving or lifting. Canvases with a
/// sort order above `kSortOrder` (the ad network's overlays) draw over the GUI and take
/// every press they cover first; the GUI draws over all other canvases and takes the presses
/// on its controls before them.
class Gui {
 public:
  /// Canvases sorted above this draw over the GUI and take presses before it.
  static constexpr int kSortOrder = 1000;

  /// One thing the GUI drew, for tests and tools.
  struct Drawn {
    enum class Kind { Label, Box, Button, RepeatButton, Window, WindowTitle };
    Kind kind = Kind::Label;
    Rect rect;  ///< GUI pixels (top-left, y down), on the whole screen
    std::string text;
    int fontSize = 0;  ///< as drawn (pixels): the style's, or the skin's default
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor;
    bool wordWrap = false;
    bool held = false;  ///< a control held by a pointer over it
  };

  enum class Pass { Layout, Draw };

  explicit Gui(Engine& engine);
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;
  ~Gui();

  GuiSkin& skin() { return skin_; }
  const GuiSkin& skin() const { return skin_; }

  // Fixed-rectangle calls.
  void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
  void Box(const Rect& rect, std::string_view text, const GuiStyle& style);
  bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
  bool RepeatButton(const Rect& rect, std::string_view text, const GuiStyle& style);
  /// A window over everything else the GUI draws, its title in the top strip (the strip is
  /// the style's top padding, or more when the title's type needs it). `contents` runs at
  /// once with `id`, its fixed rectangles and areas relative to the window's top-left.
  /// Returns the window's rectangle.
  Rect Window(int id, const Rect& rect, const std::function<void(int)>& contents, std::string_view title,
              const GuiStyle& style);

  // Layout calls. Outside any area they lay out over the whole screen (or window).
  void BeginArea(const Rect& rect);
  void EndArea();
  void BeginVertical();
  void EndVertical();
  void BeginHorizontal();
  void EndHorizontal();
  /// Space that takes the group's spare room, in the group's direction.
  void FlexibleSpace();
  void Label(std::string_view text, const GuiStyle& style, GuiLayoutOptions options = {});
  bool Button(std::string_view text, const GuiStyle& style, GuiLayoutOptions options = {});
  bool RepeatButton(std::string_view text, const GuiStyle& style, GuiLayoutOptions options = {});

  /// Nearest whole number, halves to the even neighbour: 2.5 → 2, 3.5 → 4, −2.5 → −2.
  static int RoundHalfToEven(float value);

  /// The pass now running.
  Pass pass() const { return pass_; }
  /// What the last finished frame drew, in draw order (windows last).
  const std::vector<Drawn>& drawn() const { return drawn_; }
  /// The last finished frame's drawing for the renderer (screen pixels, y up).
  const std::vector<RenderFrame::UiDraw>& draws() const { return draws_; }
  /// A control or window the player saw last frame covers this point (screen pixels,
  /// bottom-left, y up), so canvases under the GUI must not take a press there.
  bool Covers(core::Vector2 screenPosition) const;

  /// The component `owner` is being removed: its controls let go of their pointers and
  /// stop taking presses.
  void Forget(const void* owner);

  // The engine's GUI pass.
  void BeginFrame();
  void BeginPass(Pass pass);
  /// The component whose `OnGUI` runs next (null: none).
  void SetOwner(const void* owner);
  void EndPass();
  void EndFrame();

 private:
  struct Scope {
    core::Vector2 origin;        // top-left of fixed rectangles (GUI pixels)
    Rect bounds;                 // what a layout outside any area fills
    int window = -1;             // the window drawn in, or -1
    std::size_t layoutBase = 0;  // open layout nodes when the scope began
    bool area = false;           // opened by `BeginArea` (else the screen or a window)
  };

  bool Control(Drawn::Kind kind, const Rect& absolute, std::string_view text, const GuiStyle& style);
  Rect Absolute(const Rect& rect) const;
  Rect ToScreen(const Rect& rect) const;
  // The layout tree, walked the same way on both passes.
  std::size_t LayoutDepth() const;
  void OpenNode(GuiLayout::Kind kind, const Rect& areaRect);
  void CloseNode();
  void CloseLayoutTo(std::size_t depth);
  /// Opens the scope's whole-screen (or whole-window) area for a layout call made outside
  /// any area.
  void EnsureLayoutOpen();
  /// The rectangle of the next layout element (empty on the layout pass).
  Rect LayoutElement(std::string_view text, const GuiStyle& style, GuiLayoutOptions options);
  int ResolvedFontSize(const GuiStyle& style) const;

  void Record(Drawn::Kind kind, const Rect& absolute, std::string_view text, const GuiStyle& style, bool held,
              bool hovered);
  void RecordFace(const Rect& absolute, Color color, float radius);
  void RecordText(const Rect& absolute, std::string_view text, const GuiStyle& style, TextAnchor alignment);
  std::vector<Drawn>& drawnList() { return windowDepth_ > 0 ? windowDrawn_ : baseDrawn_; }
  std::vector<RenderFrame::UiDraw>& drawList() { return windowDepth_ > 0 ? windowDraws_ : baseDraws_; }
  std::vector<GuiPointers::Target>& targetList() { return windowDepth_ > 0 ? windowTargets_ : baseTargets_; }

  Engine& engine_;
  GuiSkin skin_;
  GuiPointers pointers_;
  GuiLayout layout_;
  Pass pass_ = Pass::Layout;
  int layoutCursor_ = 0;       // the next layout node, in call order
  std::vector<int> drawOpen_;  // open layout nodes on the draw pass
  const void* owner_ = nullptr;
  int ordinal_ = 0;  // the next control's place in its window (or outside any)
  int windowDepth_ = 0;
  std::vector<Scope> scopes_;
  float screenWidth_ = 0;
  float screenHeight_ = 0;

  // This frame's drawing, built on the draw pass: everything outside windows, then the
  // windows' (kept apart so windows draw on top).
  std::vector<Drawn> baseDrawn_, windowDrawn_;
  std::vector<RenderFrame::UiDraw> baseDraws_, windowDraws_;
  std::vector<GuiPointers::Target> baseTargets_, windowTargets_;
  // The last finished frame's.
  std::vector<Drawn> drawn_;
  std::vector<RenderFrame::UiDraw> draws_;
  std::vector<GuiPointers::Target> targets_;
  // What the draws point at, reused frame after frame (a deque keeps them in place).
  std::deque<Image> faces_;
  std::deque<platform::Text> texts_;
  std::size_t facesUsed_ = 0;
  std::size_t textsUsed_ = 0;
};

}  // namespace platform
