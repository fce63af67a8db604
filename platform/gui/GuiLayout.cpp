/*
 * Records one pass's calls as a flat vector of nodes that refer to each other by index, then works
 * out rectangles one area at a time. The Begin and Add calls all append through Add, which hangs a
 * node under the innermost open one. End pops that node and, for an area, runs Measure from the
 * leaves up and then Place from the area down. Place reads the minimum sizes and stretch flags
 * that Measure leaves in the nodes, so the two can't be swapped.
 */
#include "platform/gui/GuiLayout.h"

#include <algorithm>

namespace platform {

// Empties the open stack too, so an area left open by the last pass can't become a parent in the
// next. Indices start again at 0.
void GuiLayout::Clear() {
  nodes_.clear();
  open_.clear();
}

int GuiLayout::Add(Node node) {
  // An area lays out on its own, wherever it is opened.
  node.parent = node.kind == Kind::Area ? -1 : open();
  const int index = static_cast<int>(nodes_.size());
  // The parent is linked before push_back and reached by index, because growing the vector may
  // move every node.
  if (node.parent >= 0) nodes_[static_cast<std::size_t>(node.parent)].children.push_back(index);
  nodes_.push_back(std::move(node));
  return index;
}

int GuiLayout::BeginArea(const Rect& rect) {
  Node node;
  node.kind = Kind::Area;
  node.rect = rect;
  const int index = Add(std::move(node));
  // Pushed only after Add has run; pushed earlier, open() would name this node as its own parent.
  open_.push_back(index);
  return index;
}

int GuiLayout::BeginGroup(Kind kind) {
  Node node;
  node.kind = kind;
  const int index = Add(std::move(node));
  open_.push_back(index);
  return index;
}

int GuiLayout::AddElement(float minWidth, float minHeight, bool stretchWidth, bool stretchHeight,
                          const GuiOffset& margin) {
  Node node;
  node.kind = Kind::Element;
  node.minWidth = minWidth;
  node.minHeight = minHeight;
  node.stretchWidth = stretchWidth;
  node.stretchHeight = stretchHeight;
  node.margin = margin;
  return Add(std::move(node));
}

int GuiLayout::AddFlexibleSpace() {
  Node node;
  node.kind = Kind::FlexibleSpace;
  // It stretches along the group it is in; an area lays out like a vertical group.
  const int parent = open();
  // With nothing open the space counts as being in a vertical run and stretches its height.
  const bool across = parent >= 0 && nodes_[static_cast<std::size_t>(parent)].kind == Kind::Horizontal;
  node.stretchWidth = across;
  node.stretchHeight = !across;
  return Add(std::move(node));
}

// An extra End is ignored. Closing a group only pops it, since its place depends on siblings still
// to come, so a group opened outside any area is never placed.
void GuiLayout::End() {
  if (open_.empty()) return;
  const int index = open_.back();
  open_.pop_back();
  Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.kind != Kind::Area) return;
  Measure(index);
  Place(index, node.rect);
}

// The pointer goes into the node vector, so it holds only until the next node is added or the tree
// is cleared.
const GuiLayout::Node* GuiLayout::Find(int index, Kind kind) const {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  return node.kind == kind ? &node : nullptr;
}

// Children go first, since a group's minimum is built from theirs. Two children 20 and 30 high
// with margins of 4 in a vertical group give 4 + 20 + 4 + 30 + 4 = 62; the width is that of the
// widest child with its margins. An empty group measures 0 by 0.
void GuiLayout::Measure(int index) {
  Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.kind == Kind::Element || node.kind == Kind::FlexibleSpace) return;
  const bool horizontal = node.kind == Kind::Horizontal;
  float along = 0, across = 0;
  int previousMargin = 0;
  bool first = true;
  node.stretchWidth = node.stretchHeight = false;
  for (const int child : node.children) {
    Measure(child);
    const Node& c = nodes_[static_cast<std::size_t>(child)];
    const int lead = horizontal ? c.margin.left : c.margin.top;
    along += first ? static_cast<float>(lead) : static_cast<float>(std::max(previousMargin, lead));
    along += horizontal ? c.minWidth : c.minHeight;
    previousMargin = horizontal ? c.margin.right : c.margin.bottom;
    across = std::max(across, horizontal ? c.minHeight + static_cast<float>(c.margin.vertical())
                                         : c.minWidth + static_cast<float>(c.margin.horizontal()));
    node.stretchWidth = node.stretchWidth || c.stretchWidth;
    node.stretchHeight = node.stretchHeight || c.stretchHeight;
    first = false;
  }
  along += static_cast<float>(previousMargin);
  node.minWidth = horizontal ? along : across;
  node.minHeight = horizontal ? across : along;
}

void GuiLayout::Place(int index, const Rect& rect) {
  Node& node = nodes_[static_cast<std::size_t>(index)];
  node.rect = rect;
  if (node.kind == Kind::Element || node.kind == Kind::FlexibleSpace) return;
  const bool horizontal = node.kind == Kind::Horizontal;
  int stretchers = 0;
  for (const int child : node.children) {
    const Node& c = nodes_[static_cast<std::size_t>(child)];
    if (horizontal ? c.stretchWidth : c.stretchHeight) ++stretchers;
  }
  const float room = horizontal ? rect.width : rect.height;
  // Example: a height of 100 against a minimum of 62 leaves 38 spare, so two stretching children
  // get 19 each and 20 and 30 become 39 and 49. The share is added to each minimum, so stretched
  // children need not end up equal.
  const float spare = std::max(0.0f, room - (horizontal ? node.minWidth : node.minHeight));
  const float share = stretchers > 0 ? spare / static_cast<float>(stretchers) : 0.0f;

  float at = horizontal ? rect.x : rect.y;
  int previousMargin = 0;
  bool first = true;
  for (const int child : node.children) {
    // Copied: placing a child may not move the vector, but keep the reads plain.
    const Node c = nodes_[static_cast<std::size_t>(child)];
    const int lead = horizontal ? c.margin.left : c.margin.top;
    at += first ? static_cast<float>(lead) : static_cast<float>(std::max(previousMargin, lead));
    const bool stretchesAlong = horizontal ? c.stretchWidth : c.stretchHeight;
    const bool stretchesAcross = horizontal ? c.stretchHeight : c.stretchWidth;
    const float length = (horizontal ? c.minWidth : c.minHeight) + (stretchesAlong ? share : 0.0f);
    Rect placed;
    if (horizontal) {
      // Across the group a stretching child fills it less its own margins, and the clamp below
      // stops wide margins from making a negative size. Other children keep their minimum at the
      // starting edge.
      const float height = stretchesAcross ? rect.height - static_cast<float>(c.margin.vertical()) : c.minHeight;
      placed = {at, rect.y + static_cast<float>(c.margin.top), length, std::max(0.0f, height)};
    } else {
      const float width = stretchesAcross ? rect.width - static_cast<float>(c.margin.horizontal()) : c.minWidth;
      placed = {rect.x + static_cast<float>(c.margin.left), at, std::max(0.0f, width), length};
    }
    Place(child, placed);
    // The trailing margin is not added here; it waits in previousMargin to be collapsed with the
    // next child's leading one.
    at += length;
    previousMargin = horizontal ? c.margin.right : c.margin.bottom;
    first = false;
  }
}

}  // namespace platform
