#include "canvas/tools/CanvasTool.h"

#include "canvas/CBrivoView.h"

namespace brivo {

const ToolDescriptor& CanvasTool::Descriptor() const {
  // Every behaviour has its entry: the registry test holds the two lists
  // together.
  return *FindTool(id_);
}

void CanvasTool::End(CBrivoView& view) const {
  view.OnLButtonUp(view.m_ptLast);
}

void CanvasTool::Cancel(CBrivoView& view) const {
  view.m_bButtonDown = false;
}

}  // namespace brivo
