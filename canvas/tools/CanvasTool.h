#pragma once

#include <Qt>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "settings/ToolRegistry.h"

namespace brivo {

class CBrivoView;

// A tool's behaviour on the canvas. The view's pointer protocol opens every
// press (the undo step, the selection dropped) and ends every release (the
// commit); a tool does what lies between. Tools keep no state: a gesture's
// points live in the view, so one object serves every view. Each is bound
// to its registry entry by id in canvas/tools/CanvasTools.cpp.
class CanvasTool {
 public:
  explicit constexpr CanvasTool(int id) : id_(id) {}
  virtual ~CanvasTool() = default;

  int Id() const { return id_; }
  // Name, key, options and edit name, from the tool registry.
  const ToolDescriptor& Descriptor() const;
  const char* Name() const { return Descriptor().name; }
  char Key() const { return Descriptor().key; }
  ToolOptions Options() const { return Descriptor().options; }
  // What the change a gesture of this tool makes is called; nullptr when it
  // changes no pixel.
  const char* EditName() const { return Descriptor().editName; }

  // The press, after the protocol's opening (window coordinates).
  virtual void Press(CBrivoView& view, Point p) const = 0;
  virtual void Move(CBrivoView&, Point) const {}
  // A beat of the clock the press started (StartGestureClock).
  virtual void Tick(CBrivoView&) const {}
  // The release; true when the protocol's common ending (the commit)
  // follows.
  virtual bool Release(CBrivoView&, Point) const { return true; }
  // The pending gesture ends without its release: a command, a tool change,
  // or a sign that the button went up elsewhere. By default as its release
  // at the last pointer point would end it.
  virtual void End(CBrivoView& view) const;
  // The pending gesture is dropped undrawn, reaching neither the picture
  // nor the frame.
  virtual void Cancel(CBrivoView& view) const;

  // A press of the right button begins a gesture, in the second colour.
  virtual bool TakesRightButton() const { return true; }
  // A press of this tool keeps the selection; any other tool's drops it.
  virtual bool OwnsSelection() const { return false; }
  // A tool without capture takes no release from outside the canvas.
  virtual bool CapturesPointer() const { return true; }
  // While the button is held, a preview stands in the window, drawn with
  // the inverting mix and drawn again whenever the window is composed.
  virtual bool ShowsPreview() const { return false; }
  virtual void DrawPreview(CBrivoView&, DrawContext&) const {}
  // The view scrolled by `d` in the middle of a gesture.
  virtual void Scrolled(CBrivoView&, Point) const {}
  virtual Qt::CursorShape Cursor() const { return Qt::CrossCursor; }

 private:
  int id_;
};

}  // namespace brivo
