#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "canvas/CanvasDamage.h"
#include "canvas/SelectionGesture.h"
#include "canvas/ViewHost.h"
#include "platform/Commands.h"
#include "platform/DibStore.h"
#include "platform/DrawContext.h"
#include "platform/RectTracker.h"
#include "platform/Surface.h"
#include "platform/TiledSurface.h"

namespace brivo {

class CanvasTool;

// The canvas: owns the picture in four surfaces (ImageSurface 1:1 in the
// picture's own format, WorkSurface and UndoSurface at four times its size,
// SelectionSurface 1:1), shows the WorkSurface at the zoom from its own
// scroll position, and runs the tools (canvas/tools/) through three pointer
// handlers.
//
// The WorkSurface and UndoSurface are tiled: a WorkSurface tile is rendered
// from the picture when first seen or drawn on, and between gestures the
// tiles out of sight are dropped (after every commit the WorkSurface is the
// picture rendered at the zoom, so any tile can be rendered again). The
// UndoSurface keeps only the tiles changed since the press, saved at their
// first change; the others read as the picture, which is unchanged there.
//
// Everything copied or drawn "into the window" lands in a retained image of
// the client area, which the widget shows.
class CBrivoView : public QAbstractScrollArea, public CommandTarget {
  Q_OBJECT

 public:
  explicit CBrivoView(ViewHost* host, QWidget* parent = nullptr);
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

  // Pointer protocol (window coordinates).
  void OnLButtonDown(Point p);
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
  // Drops the pending gesture without drawing it: a picker's release off the
  // canvas, or a frame going away (nothing may reach the host any more).
  void CancelPendingGesture();
  // The tool whose press began the pending gesture, or the last one: what
  // a commit names its change after. nullptr before the first press.
  const CanvasTool* GestureTool() const { return gesture_; }
  // The frame made another tool current.
  void OnToolSelected();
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
  int Zoom() const { return layoutZoom_; }
  TiledSurface& Work() { return *m_bmpWork; }
  Surface& SelectionBlock() { return *m_bmpSelection; }
  DibStore& Picture() { return *m_pImage; }
  SelectionGesture& Selection() { return selection_; }
  DrawContext WorkContext() { return DrawContext(m_bmpWork.get()); }
  // Notes what a context changed on the WorkSurface.
  void NoteWorkChange(DrawContext& work);
  void NoteWorkChange(const Rect& work);
  // The picture's pixels in `picture` rendered at the zoom onto their blocks.
  void RenderWorkFromImage(const Rect& picture);
  // The WorkSurface is about to change under `picture` other than by a
  // write to it (the picture itself is written): its tiles there are kept
  // for Undo first.
  void KeepForUndo(const Rect& picture);
  void MarkModified();
  // The gesture's preview changes: `draw` inverts into the window as the
  // figure stands. A recomposition still pending is done first (it redraws
  // the preview), so that an erasing draw finds the figure it erases.
  void ChangePreview(const std::function<void(DrawContext&)>& draw);
  // A rectangle of work coordinates in the window.
  Rect InWindow(const Rect& work) const { return work.Offset(-m_ptScroll.x, -m_ptScroll.y); }
  // The selection is gone: tracker, gesture and border.
  void DestroyTracker();
  // The tracker's Escape, or a cancelled gesture: the border as before.
  void OnSelectionCancelled();
  // Tracker border in the window: what a full paint shows, and a change of
  // it.
  void ApplyTrackerPaintRule();
  void ShowTrackerBorder(SelectionGesture::Border kind, const Rect& rect);

  // Undo: the picture, its zoom and the selection rectangle as they were at
  // the last press; then disabled until the next press.
  void OnEditUndo();
  bool CanUndo() const { return m_bCanUndo && m_bmpWork && m_bmpUndo; }

  // Files. A file that opens despite damage fills `damage` with what was
  // wrong and what is shown instead; `notices` get what the picture could
  // not keep of a sound file.
  bool ReadBmpFile(const QString& path, QString* why = nullptr, QString* damage = nullptr,
                   QStringList* notices = nullptr);
  bool WriteBmpFile(const QString& path, QString* why = nullptr);
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // Opens a file as Open does, reporting a refusal; used for the command line.
  bool OpenPath(const QString& path);
  // Saves to the current path, or asks for one; false when not saved.
  bool SaveDocument();
  // The Attributes dialog, and the change of the picture to m_nNewWidth by
  // m_nNewHeight (old pixels at the top left, white beyond, zoom kept).
  void OnAttributes();
  bool ResizeImage(QString* why = nullptr);

  // Read access for the frame, the dialogs and tests.
  const TiledSurface* WorkSurface() const { return m_bmpWork.get(); }
  const TiledSurface* UndoSurface() const { return m_bmpUndo.get(); }
  const Surface* SelectionSurface() const { return m_bmpSelection.get(); }
  const DibStore* ImageSurface() const { return m_pImage.get(); }
  const Surface* WindowImage() const { return m_window.get(); }
  Size ClientSize() const;
  ViewHost* Host() const { return host_; }
  // Off: every commit, window copy, rendering and snapshot is done whole,
  // and no tile is dropped. Tests compare the two.
  void SetDifferentialUpdates(bool on) { differential_ = on; }

  // Fields.
  bool m_bButtonDown = false;
  bool m_bRubberBand = false;
  bool m_bCanUndo = false;
  int m_nUndoZoom = 1;
  int m_nColorCount = 0;
  Rect m_rcUndoTracker;
  std::unique_ptr<RectTracker> m_pTracker;
  Point m_ptStart;
  Point m_ptPrev;
  Point m_ptLast;  // the pending gesture's last pointer point, window coordinates
  Point m_ptScroll;
  Rect m_rcShape;
  bool m_bClearPending = true;
  bool m_bSurfacesReady = false;
  int m_nNewWidth = 0;
  int m_nNewHeight = 0;
  std::int64_t m_nFileSize = 0;
  Size m_sizePicture;
  Size m_sizeZoomed;
  QString m_strPathName;
  // The folder of the last file chosen in a file dialog or opened this run.
  QString m_strLastFolder;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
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
  // Starts the undo step of a press: the UndoSurface will keep each tile's
  // content from before its first change.
  void TakeUndoSnapshot();
  // Between gestures: the WorkSurface tiles out of sight go.
  void DropUnseenTiles();
  // Tile sources: the picture at the layout's zoom, and at the undo step's.
  void MakeSurfaceSources();
  // The current tool's behaviour, or nullptr.
  const CanvasTool* CurrentTool() const;
  // The selection tool is current: the tracker shows and Undo restores it.
  bool SelectionToolCurrent() const;
  // The tracker border drawn into a region being composed.
  void ComposeTrackerBorder(const Rect& region);
  // A fresh picture or size: the old undo step and selection no longer fit.
  void ForgetUndoAndSelection();
  // RelayoutCanvas in parts: the layout for the zoom, and showing it.
  void LayOutForZoom();
  void ShowLayout();
  DrawContext WindowContext() { return DrawContext(m_window.get()); }
  void ReportError(const QString& text);
  QString DialogFolder(const QString& path) const;

  ViewHost* host_;
  std::unique_ptr<DibStore> m_pImage;
  std::unique_ptr<TiledSurface> m_bmpWork;
  std::unique_ptr<TiledSurface> m_bmpUndo;
  std::unique_ptr<Surface> m_bmpSelection;
  std::unique_ptr<Surface> m_window;
  CanvasDamage damage_;
  SelectionGesture selection_;
  // The pressing tool; it owns the gesture while m_bButtonDown is set.
  const CanvasTool* gesture_ = nullptr;
  QTimer* gestureClock_ = nullptr;
  std::mt19937 random_{std::random_device{}()};
  bool differential_ = true;
  int layoutZoom_ = 1;
  bool windowStale_ = true;
  bool updatingScrollBars_ = false;
};

}  // namespace brivo
