#pragma once

#include <cstddef>
#include <vector>

#include "platform/gui/GuiStyle.h"
#include "platform/ui/Rect.h"

namespace platform {

/// The layout of one GUI pass: areas holding vertical and horizontal groups of elements
/// and flexible space. The layout pass records the calls as a tree and places each area's
/// tree when the area closes; the next pass makes the same calls and reads the rectangles
/// back in call order.
///
/// Rectangles are in GUI pixels (y down from the top of the screen). Groups stretch the
/// way any of their children does; spare room in a group's direction is shared equally by
/// the children that stretch that way; margins between neighbours collapse to the larger.
/// A group too small for its children lets them run over its end (nothing shrinks).
class GuiLayout {
 public:
  enum class Kind { Area, Vertical, Horizontal, Element, FlexibleSpace };

  struct Node {
    Kind kind = Kind::Element;
    int parent = -1;
    std::vector<int> children;
    float minWidth = 0;
    float minHeight = 0;
    bool stretchWidth = false;
    bool stretchHeight = false;
    GuiOffset margin;
    Rect rect;  ///< placed (GUI pixels); an area's is given
  };

  /// Forgets the last pass's tree (keeping its memory).
  void Clear();

  // Recording (layout pass). Each returns the node's index, its place in call order.
  int BeginArea(const Rect& rect);
  /// Opens a group in the innermost open group or area.
  int BeginGroup(Kind kind);
  int AddElement(float minWidth, float minHeight, bool stretchWidth, bool stretchHeight, const GuiOffset& margin);
  int AddFlexibleSpace();
  /// Closes the innermost group or area; closing an area places its whole tree.
  void End();
  /// The innermost open node, or -1.
  int open() const { return open_.empty() ? -1 : open_.back(); }
  std::size_t depth() const { return open_.size(); }

  /// The node at `index` when it is of `kind`, else null (the calls changed between passes).
  const Node* Find(int index, Kind kind) const;
  const std::vector<Node>& nodes() const { return nodes_; }

 private:
  int Add(Node node);
  void Measure(int index);
  void Place(int index, const Rect& rect);

  std::vector<Node> nodes_;
  std::vector<int> open_;
};

}  // namespace platform
