#pragma once

#include <QAbstractScrollArea>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QTouchEvent>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <random>

#include "canvas/BlockMeans.h"
#include "canvas/CanvasDamage.h"
#include "canvas/FloatingPaste.h"
#include "canvas/SelectionGesture.h"
#include "canvas/ViewHost.h"
#include "picture/Picture.h"
#include "platform/Commands.h"
#include "platform/DibStore.h"
#include "platform/DrawContext.h"
#include "platform/RectTracker.h"
#include "platform/Surface.h"
#include "platform/TiledSurface.h"
#include "settings/ZoomLevel.h"

class QTabletEvent;

namespace brivo {

class CanvasTool;
class ClipboardCommands;
class CTextBox;

// The canvas: shows and edits the document's picture (the ImageSurface, 1:1
// in the picture's own format) through the WorkSurface at the zoom's block
// size and the SelectionSurface 1:1, shows the WorkSurface at the zoom (below
// 100 % reduced by area averaging) from its own scroll position, and runs the tools (canvas/tools/)
// through three pointer handlers. Every gesture that changes the picture becomes one edit of its
// history; Undo and Redo step through it.
//
// The WorkSurface is tiled: a tile is rendered from the picture when first
// seen or drawn on, and between gestures the tiles out of sight are dropped
// (after every commit the WorkSurface is the picture rendered at the zoom,
// so any tile can be rendered again).
//
// Everything copied or drawn "into the window" lands in a retained image of
// the client area, which the widget shows.
class CBrivoView : public QAbstractScrollArea, public CommandTarget {
  Q_OBJECT

 public:
  // `picture` belongs to the document and outlives the view.
  CBrivoView(ViewHost* host, Picture* picture, QWidget* parent = nullptr);
  ~CBrivoView() override;

  // Builds all surfaces from a header (followed by its colour table) and
  // optional pixel bytes, in the file layout given (the 40-byte one with
  // bottom-up rows by default). On refusal everything stays as it was and
  // `why` says what was wrong.
  bool ImportImage(const BitmapInfo* header, const std::uint8_t* pixels, QString* why = nullptr,
                   BitmapLayout layout = {});
  // The same, the ImageSurface holding `pixels` as its bytes without a copy.
  bool ImportImage(const BitmapInfo* header, ByteBuffer pixels, QString* why = nullptr,
                   BitmapLayout layout = {});
  void RelayoutCanvas();
  // The WorkSurface's changed blocks into the ImageSurface, one pixel of
  // each, then those blocks rendered back from it at the zoom and shown:
  // after a commit the window shows what Save writes.
  void Commit();
  // Copies the WorkSurface's visible block into the window (0, 0).
  void CopyWorkToWindow();
  // Asks for the whole window to be erased and painted again.
  void RequestFullRefresh();
  // The document's new-document step for this view. False when the blank
  // picture was refused (the user is told why); everything stays as it was.
  bool OnNewDocument();
  // Scrolls by (dx, dy) within the limits.
  void OnScrollBy(int dx, int dy);
  // The paint steps: first surfaces, clearing, the window composed whole.
  void OnDraw();

  // Pointer protocol (window coordinates). A press of either button begins
  // a gesture; the left one draws with the drawing colour, the right one
  // with the second colour.
  void OnLButtonDown(Point p) { OnButtonDown(p, Qt::LeftButton); }
  // `pressure`, from 0 to 1, for a pen whose pressure sets the size.
  void OnButtonDown(Point p, Qt::MouseButton button, std::optional<double> pressure = {});
  void OnMouseMove(Point p);
  void OnLButtonUp(Point p);
  // Ends the pending gesture, if any, as its release at the last pointer
  // point would: drawn for good, committed, the document marked modified.
  // Every way of learning that the button is no longer held comes here (a
  // move or press without it, a modal dialog, the window losing activation,
  // the view hiding), and so does everything that must not run in the middle
  // of a gesture (commands, a tool change, a re-layout). A gesture is pending
  // while m_bButtonDown is set and ends as its tool's End says; a new tool
  // needs nothing more to obey the rule.
  void EndPendingGesture();
  // The same, leaving an open text box open: the window lost activation.
  void EndPointerGesture();
  // Drops the pending gesture without drawing it: a picker's release off the
  // canvas, or a frame going away (nothing may reach the host any more).
  void CancelPendingGesture();
  // The frame is going away: the pending gesture is dropped, and from now
  // on the view tells the frame nothing (closing still deactivates and
  // hides it).
  void DetachHost();
  bool HostDetached() const { return hostDetached_; }
  // Runs a step of a gesture or a command that may need memory. When memory
  // runs out the step is refused: the gesture dropped, the picture and its
  // history as before it began, and the user told "Not enough memory to
  // draw; the picture is unchanged". False then.
  bool RefusingWhenOutOfMemory(const std::function<void()>& step);
  // The same, telling the user `refusal`.
  bool RefusingWhenOutOfMemory(const std::function<void()>& step, const QString& refusal);
  // What RefusingWhenOutOfMemory does once memory ran out: also for a
  // command that ran out (the frame's router calls it).
  void RefuseForLackOfMemory(const QString& refusal);
  // What the user is told when memory runs out: "Not enough memory to …;
  // the picture is unchanged". `name` is an edit's, for kEdit.
  enum class MemoryRefusal { kDraw, kUndo, kRedo, kZoom, kPaste, kEdit, kCommand };
  static QString NotEnoughMemoryTo(MemoryRefusal refusal, const QString& name = {});
  // Runs `show`, the showing of a change that stands: when memory runs out
  // the tiles go, to be made again as they are painted.
  void ShowingAtAnyRate(const std::function<void()>& show);
  void ShowAfresh();
  // What `make` makes for a command (null when it cannot be had); when it
  // cannot, made once more after the history gave up its oldest edits but
  // the newest `keep`.
  template <typename Make>
  auto WithRoom(Make make, std::size_t keep = 0) -> decltype(make()) {
    try {
      if (auto made = make()) return made;
    } catch (const std::bad_alloc&) {
    }
    if (!picture_->Edits().GiveUpOldest(keep)) return {};
    return make();
  }
  // The tool whose press began the pending gesture, or the last one: what
  // a commit names its change after. nullptr before the first press.
  const CanvasTool* GestureTool() const { return gesture_; }
  // The button of the pending (or last) gesture, and the colour it draws
  // with.
  Qt::MouseButton GestureButton() const { return gestureButton_; }
  ColorRef GestureColor() const;
  // An event's point as the protocol takes it: whole pixels, pulled in
  // from far beyond any surface.
  static Point PointerPoint(QPointF p);
  // The pending gesture's size follows the pen's pressure.
  bool FollowsPressure() const { return pressure_.has_value(); }
  // A size of `full` as the pen presses now: from 1 with no pressure to
  // `full` with the greatest; `full` itself when the size follows none.
  int PressureSize(int full) const;
  // The frame made another tool current.
  void OnToolSelected();

  // The text tool's box (canvas/ViewText.cpp), open until it is put down
  // or dropped. `picture`: where it opens; `sized`: a drag gave it its size;
  // `second`: it writes in the second colour on the first (the right button).
  void OpenTextBox(const Rect& picture, bool sized, bool second);
  CTextBox* TextBox() const { return textBox_; }
  // A box holds text not yet put down.
  bool TextPending() const;
  // The box's text becomes pixels in the box's colours, one edit; an
  // empty box goes without one.
  void PutDownText();
  // Escape: the box goes, the picture as it was.
  void DropText();
  // The text bar or the drawing colour changed.
  void OnTextStyleChanged();
  // While the button is held, the pressing tool's Tick every `ms`
  // milliseconds, from now until the gesture ends.
  void StartGestureClock(int ms);
  bool GestureClockRunning() const;
  int GestureClockInterval() const;
  // One beat of that clock.
  void OnGestureTick();
  // The tools' source of chance; tests seed it for a known sequence.
  std::mt19937& Random() { return random_; }
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  // The selection gesture whose release never came ends: a move is put
  // down at the last pointer position, a rubber band is cancelled.
  void EndSelectionGesture();
  // As Escape does: the gesture ends without changing anything.
  void CancelSelectionGesture();
  bool SelectionGestureActive() const { return selection_.kind != SelectionGesture::Kind::kNone; }
  // The rectangle whose tracker border the window shows (window
  // coordinates), or an empty one: the only pixels where the window differs
  // from the picture it shows.
  Rect TrackerBorder() const {
    return selection_.border == SelectionGesture::Border::kNone ? Rect{} : selection_.borderRect;
  }
  // Forgets the gesture at once, touching neither the picture nor the
  // window: for a view whose frame is going away.
  void DropSelectionGesture();

  // What the tools draw and read with.
  DrawingSettings& Settings() const { return host_->Settings(); }
  // The zoom the canvas is laid out at. The settings' zoom may already be a
  // new one that the next re-layout applies; a gesture ending before it
  // belongs to this one.
  // The side of a picture pixel's block on the WorkSurface (1 below 100 %).
  int Zoom() const { return layoutZoom_; }
  // The zoom the canvas is laid out at, as a ratio.
  ZoomLevel Scale() const { return layoutScale_; }
  // The picture pixel under a window point (it may lie off the picture).
  Point PictureAt(Point window) const;
  // The WorkSurface's size: the picture's at the zoom's block size. Work
  // points beyond it are off the picture.
  Size WorkSize() const { return {m_sizePicture.cx * layoutZoom_, m_sizePicture.cy * layoutZoom_}; }
  Rect WorkBounds() const { return {0, 0, WorkSize().cx, WorkSize().cy}; }
  // The point a tool takes for a window point: p + m_ptScroll is its work
  // point. Below 100 % it is the picture pixel under the pointer.
  Point ToolPoint(Point window) const;
  // A new zoom; the picture point under `anchor` (window coordinates) stays
  // under it as far as the scroll limits allow.
  // False, the view as it was and the user told, when memory runs out.
  bool ZoomTo(ZoomLevel z, Point anchor);
  bool ZoomTo(ZoomLevel z);
  // The View menu's commands.
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomFit();
  void OnZoomActual();
  void OnToggleGrid();
  TiledSurface& Work() { return *m_bmpWork; }
  Surface& SelectionBlock() { return *m_bmpSelection; }
  DibStore* Image() const { return picture_->Store(); }
  SelectionGesture& Selection() { return selection_; }
  DrawContext WorkContext() { return DrawContext(m_bmpWork.get()); }
  // Notes what a context changed on the WorkSurface.
  void NoteWorkChange(DrawContext& work);
  void NoteWorkChange(const Rect& work);
  // The picture's pixels in `picture` rendered at the zoom onto their blocks.
  void RenderWorkFromImage(const Rect& picture);
  // The picture is about to be written under `picture` other than by the
  // commit: its tiles there are kept for the edit first.
  void KeepForUndo(const Rect& picture) { picture_->WillChange(picture); }
  // The title's "*" as the picture's state has it.
  void ShowModified();
  // The pending press, should it change no pixel, leaves no step of its own
  // for Undo (a fill on its own colour).
  void LeaveNoStep() { leaveNoStep_ = true; }
  // The gesture's preview changes: `draw` inverts into the window as the
  // figure stands. A recomposition still pending is done first (it redraws
  // the preview), so that an erasing draw finds the figure it erases.
  void ChangePreview(const std::function<void(DrawContext&)>& draw);
  // A rectangle of work coordinates in the window.
  // Below 100 % the window shows it reduced.
  Rect InWindow(const Rect& work) const {
    return damage_.Shown(work).Offset(-m_ptScroll.x, -m_ptScroll.y);
  }
  // A point of work coordinates in the window.
  Point WorkInWindow(Point work) const {
    const Rect r = InWindow({work.x, work.y, work.x, work.y});
    return {r.left, r.top};
  }
  // The selection is gone: tracker, gesture and border.
  void DestroyTracker();
  // The tracker's Escape, or a cancelled gesture: the border as before.
  void OnSelectionCancelled();
  // Tracker border in the window: what a full paint shows, and a change of
  // it.
  void ApplyTrackerPaintRule();
  void ShowTrackerBorder(SelectionGesture::Border kind, const Rect& rect);

  // Undo: the picture, its zoom and the selection rectangle as they were
  // before the last edit not undone; Redo: as they were after the last one
  // undone. A press that changed no pixel leaves a step of its own on top,
  // whose Undo gives back only the zoom and the selection rectangle.
  void OnEditUndo();
  void OnEditRedo();
  bool CanUndo() const;
  bool CanRedo() const;
  // The edit each would take back or do again, empty when none.
  QString UndoName() const;
  QString RedoName() const;

  // An edit of the whole picture: `store` replaces it, kept by the history
  // with the one it replaced, and is shown at the zoom. False, with the
  // reason, when its surfaces cannot be had; nothing changes then.
  bool ReplacePicture(std::unique_ptr<DibStore> store, const QString& editName, QString* why);
  // The picture laid out again as after a change of it, without its
  // selection.
  void ShowPictureAfresh();
  // The selected block in picture pixels (those its rectangle covers, within
  // the picture), or an empty one when nothing is selected.
  Rect SelectedPicture() const;
  // A command's change of the picture in place, one edit named `name`:
  // `change` rewrites the store within `area` (picture pixels), and the
  // selection then covers `selected` (picture pixels), lifted afresh.
  // False, with the user told and the picture, its history and the
  // selection as they were, when memory runs out.
  bool ChangeInPlace(const QString& name, const Rect& area, const Rect& selected,
                     const std::function<void(DibStore&)>& change);
  // The block under the tracker into the SelectionSurface, white beyond the
  // picture, as the end of a rubber band lifts it.
  void LiftSelection();

  // Marks `picture` (picture pixels) as the selection, lifted as a rubber
  // band lifts it, with the selection tool current.
  void SelectBlock(const Rect& picture);
  // `image` floats over the picture with its top-left at picture point
  // `at`, the selection tool current and the tracker around it, until it is
  // put down (one edit) or dropped (none). Any pending gesture and any
  // earlier floating image are put down first.
  void FloatImage(std::unique_ptr<Surface> image, Point at);
  bool Floating() const { return paste_ != nullptr; }
  void PutDownFloating();
  void DropFloating();
  // The tracker was dragged: the floating image follows it to the nearest
  // picture pixel.
  void MoveFloating();

  static QString NoMemoryFor(int w, int h);

  // Read access for the frame, the dialogs and tests.
  const TiledSurface* WorkSurface() const { return m_bmpWork.get(); }
  const Surface* SelectionSurface() const { return m_bmpSelection.get(); }
  const DibStore* ImageSurface() const { return picture_->Store(); }
  const Picture& GetPicture() const { return *picture_; }
  Picture& GetPicture() { return *picture_; }
  const Surface* WindowImage() const { return m_window.get(); }
  Size ClientSize() const;
  ViewHost* Host() const { return host_; }
  // Off: every commit, window copy and rendering is done whole, and no tile
  // is dropped. Tests compare the two.
  void SetDifferentialUpdates(bool on) { differential_ = on; }

  // Fields.
  bool m_bButtonDown = false;
  bool m_bRubberBand = false;
  int m_nUndoZoom = 1;
  int m_nColorCount = 0;
  Rect m_rcUndoTracker;
  std::unique_ptr<RectTracker> m_pTracker;
  Point m_ptStart;
  Point m_ptPrev;
  Point m_ptLast;  // the pending gesture's last pointer point, window coordinates
  Point m_ptScroll;
  Rect m_rcShape;
  bool m_bPressPutDownText = false;  // the text tool's press put its box down
  bool m_bClearPending = true;
  bool m_bSurfacesReady = false;
  int m_nNewWidth = 0;
  int m_nNewHeight = 0;
  // The picture's own: the length of the file last read, and its path.
  std::int64_t& m_nFileSize;
  Size m_sizePicture;
  Size m_sizeZoomed;
  QString& m_strPathName;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // A pen's event; false when Qt is to make mouse events of it instead.
  bool OnTabletEvent(const QTabletEvent& event);
  bool OnTabletViewportEvent(QTabletEvent* tablet);
  // The pen's eraser end takes the eraser while it is turned to the canvas,
  // and gives the tool it found back when the pen is turned again.
  void BorrowEraser();
  void GiveToolBack();
  friend class CanvasTestAccess;
  bool BuildBlankPicture();
  void RenderWorkFromImage();
  // The picture pixels of `picture` each take their block's read pixel.
  void TakeBlocksIntoImage(const Rect& picture);
  // Moves the scroll position; a shape's anchor stays on its picture point.
  void SetScrollPosition(Point scroll);
  // A shape drag's preview is in the window.
  bool PreviewShown() const;
  // The shape preview as it stands, drawn once more (the inverting mix).
  void RedrawPreview();
  void InvertIntoWindow(const std::function<void(DrawContext&)>& draw);
  void ComposeWindow(const Rect& window);
  void ApplyScrollBars();
  void EnsureWindowImage();
  // A press opens the edit of its gesture; the gesture's end closes it,
  // recording what it changed (or the step of a press that changed no
  // pixel). Closing does nothing while a gesture is pending.
  void BeginEdit(const CanvasTool* tool);
  void CloseEdit();
  void FinishEdit();
  // The surfaces for a picture of w by h, all made or none.
  struct Surfaces {
    std::unique_ptr<TiledSurface> work;
    std::unique_ptr<Surface> selection;
  };
  static std::optional<Surfaces> MakeSurfaces(int w, int h, int block);
  // The part of the WorkSurface the window shows.
  Rect SeenWork() const;
  Size ShownSize(ZoomLevel z) const;
  // Pans by a pointer's move of (dx, dy) window pixels.
  void PanBy(Point d);
  void AddZoomCommands();
  // The layout laid out anew, scrolled as near `scroll` as it allows.
  void RelayoutScrolledTo(Point scroll);
  // A middle-button drag, or a left one with Space held, pans: each takes
  // the event when it belongs to a pan.
  bool PanPress(Qt::MouseButton button, Point at);
  bool PanMove(Point at);
  bool PanRelease(Qt::MouseButtons held);
  void OnTouch(QTouchEvent* event);
  // A scroll position the zoom allows, rounding down or up.
  int ScrollStop(int v, bool up) const;
  // The picture's store was replaced: the surfaces made for it take over,
  // and the old selection no longer fits.
  void AdoptSurfaces(Surfaces surfaces);
  // After Undo or Redo: the zoom and selection of `view`, the picture
  // pixels `changed` shown again; `reshaped` when the store was replaced.
  void ShowHistoryStep(const ViewAtEdit& view, const Rect& changed, bool reshaped);
  // Undo or Redo of the history's next edit that way.
  void StepHistory(bool back);
  // Between gestures: the WorkSurface tiles out of sight go.
  void DropUnseenTiles();
  // The WorkSurface's source: the picture at the layout's zoom.
  void MakeSurfaceSources();
  // The block means a reduced composition of `shown` (window pixels)
  // reads, brought up to date there; nullptr where it reads the picture
  // (other levels, whole redraws, no memory).
  const BlockMeans* ReducedMeans(const Rect& shown);
  // Those kept for `z`, or nullptr.
  BlockMeans* KeptMeans(ZoomLevel z);
  void ForEachKeptMeans(const std::function<void(BlockMeans&)>& act);
  // What a WorkSurface tile holds when no tool has drawn on it.
  TiledSurface::Source WorkSource() const;
  // The current tool's behaviour, or nullptr.
  const CanvasTool* CurrentTool() const;
  // The selection tool is current: the tracker shows and Undo restores it.
  bool SelectionToolCurrent() const;
  // The WorkSurface shows the floating image over the picture: its source
  // puts the image over `area` (work coordinates) as it renders it, and the
  // tiles held where the image lies take that again.
  void ComposeFloating(const Rect& area, std::uint32_t* pixels, int stride) const;
  void ShowFloatingArea();
  // The selection or its enable states may have changed.
  void NoteSelectionChanged();
  // The tracker border drawn into a region being composed.
  void ComposeTrackerBorder(const Rect& region);
  // A fresh picture or size: the old selection no longer fits.
  void ForgetSelection();
  // RelayoutCanvas in parts: the layout for the zoom, and showing it.
  void LayOutForZoom();
  void ShowLayout();
  DrawContext WindowContext() { return DrawContext(m_window.get()); }
  void ReportError(const QString& text);
  // The text box where the scroll position shows its picture place.
  void PlaceTextBox();

  // The step of a press that changed no pixel: above the history, replaced
  // by the next such press, dropped by an edit, an Undo or a Redo.
  struct ViewStep {
    QString name;
    ViewAtEdit before;
  };

  ViewHost* host_;
  Picture* picture_;
  std::unique_ptr<FloatingPaste> paste_;
  std::unique_ptr<ClipboardCommands> clipboard_;
  Rect shownSelection_;  // the selection the frame was last told of
  bool hostDetached_ = false;
  std::unique_ptr<TiledSurface> m_bmpWork;
  std::unique_ptr<Surface> m_bmpSelection;
  std::unique_ptr<Surface> m_window;
  CanvasDamage damage_;
  // Made where first shown at a third, a quarter and an eighth, then kept
  // current.
  BlockMeans thirdMeans_{3};
  BlockMeans quarterMeans_{4};
  BlockMeans eighthMeans_{8};
  SelectionGesture selection_;
  // The pressing tool; it owns the gesture while m_bButtonDown is set.
  const CanvasTool* gesture_ = nullptr;
  Qt::MouseButton gestureButton_ = Qt::LeftButton;
  std::optional<double> pressure_;
  // A gesture the pen began: its events are the pen's, not the mouse's.
  bool tabletStroke_ = false;
  // The tools the eraser end found current, while it holds the eraser.
  int toolBeforeEraser_ = 0;
  int lastToolBeforeEraser_ = 0;
  QTimer* gestureClock_ = nullptr;
  std::mt19937 random_{std::random_device{}()};
  std::optional<ViewStep> viewStep_;
  const CanvasTool* editTool_ = nullptr;  // the tool whose press opened the edit
  bool leaveNoStep_ = false;
  bool differential_ = true;
  int layoutZoom_ = 1;
  ZoomLevel layoutScale_;
  int undoZoomDiv_ = 1;
  // A pan in progress (middle button, or Space and the left one): its last
  // pointer point.
  std::optional<Point> panFrom_;
  bool spaceHeld_ = false;
  int wheelZoom_ = 0;  // Ctrl+wheel turned, not yet a level
  // A two-finger touch: the fingers' distance at the last level it reached.
  bool pinching_ = false;
  double pinchSpan_ = 0;
  bool windowStale_ = true;
  bool updatingScrollBars_ = false;
  CTextBox* textBox_ = nullptr;
};

}  // namespace brivo
