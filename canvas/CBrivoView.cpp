#include "canvas/CBrivoView.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "canvas/ClipboardCommands.h"
#include "canvas/EditNames.h"
#include "canvas/FloatingPaste.h"
#include "canvas/ImageCommands.h"
#include "canvas/PictureGrid.h"
#include "canvas/PixelGridLines.h"
#include "canvas/ReducedView.h"
#include "canvas/tools/CanvasTools.h"
#include "platform/Checkerboard.h"
#include "platform/FocusMark.h"
#include "platform/RowBands.h"
#include "platform/ScrollBarImageStyle.h"
#include "platform/UiLanguage.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

constexpr std::uint32_t kBackgroundPixel = ToPixel(kGrey);

}  // namespace

CBrivoView::CBrivoView(ViewHost* host, Picture* picture, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_nFileSize(picture->fileSize),
      m_strPathName(picture->path),
      host_(host),
      picture_(picture) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  // Each zoom step and scroll repaints both bars, and the style's own
  // drawing of them can cost more than the picture's part of the step.
  KeepScrollBarImages(*this);
  // A rim around the canvas for the focus mark, so that it never covers the
  // picture.
  const int rim = FocusMarkWidth(devicePixelRatioF());
  setViewportMargins(rim, rim, rim, rim);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  // Pen input arrives as the mouse events the pointer handlers read; a
  // touch is read as such, so that two fingers can pinch (OnTouch).
  viewport()->setAttribute(Qt::WA_AcceptTouchEvents, true);
  viewport()->setCursor(Qt::CrossCursor);
  // Moves without a button arrive too: one during a stroke means its
  // release went elsewhere.
  viewport()->setMouseTracking(true);
  gestureClock_ = new QTimer(this);
  connect(gestureClock_, &QTimer::timeout, this,
          [this] { RefusingWhenOutOfMemory([this] { OnGestureTick(); }); });
  AddZoomCommands();
  Commands().On(ids::ID_EDIT_UNDO, [this] { OnEditUndo(); });
  Commands().OnUpdate(ids::ID_EDIT_UNDO, [this] { return CanUndo(); });
  // An edit without a name (a picker's click) leaves the plain caption.
  Commands().OnLabel(ids::ID_EDIT_UNDO, [this] {
    const QString name = UndoName();
    return CanUndo() && !name.isEmpty() ? UndoLabel(name) : QString();
  });
  Commands().On(ids::ID_EDIT_REDO, [this] { OnEditRedo(); });
  Commands().OnUpdate(ids::ID_EDIT_REDO, [this] { return CanRedo(); });
  Commands().OnLabel(ids::ID_EDIT_REDO, [this] {
    const QString name = RedoName();
    return CanRedo() && !name.isEmpty() ? RedoLabel(name) : QString();
  });
  AddImageCommands(*this, Commands());
  clipboard_ = std::make_unique<ClipboardCommands>(*this);
  clipboard_->AddTo(Commands());
}

CBrivoView::~CBrivoView() = default;

Size CBrivoView::ClientSize() const {
  return {viewport()->width(), viewport()->height()};
}

void CBrivoView::ShowModified() {
  host_->SetModified(picture_->IsModified());
}

void CBrivoView::ReportError(const QString& text) {
  host_->Prompts().ShowError(window(), text);
}

void CBrivoView::NoteWorkChange(DrawContext& work) {
  NoteWorkChange(work.TakeTouched());
}

void CBrivoView::NoteWorkChange(const Rect& work) {
  damage_.WorkChanged(work, m_ptScroll);
}

namespace {

bool Refuse(QString* why, const QString& reason) {
  if (why) *why = reason;
  return false;
}

// The header as the store takes it: the table entries in use, and
// biSizeImage the store's size when it was left 0.
std::unique_ptr<BitmapInfo> StoreHeader(const BitmapInfo& header, int* entries) {
  const BitmapInfoHeader& h = header.bmiHeader;
  *entries = ColorTableEntries(h.biBitCount, h.biCompression, h.biClrUsed);
  auto info = std::make_unique<BitmapInfo>();
  info->bmiHeader = h;
  std::memcpy(info->bmiColors, header.bmiColors, sizeof(RgbQuad) * *entries);
  if (info->bmiHeader.biSizeImage == 0) {
    const auto stride = CheckedRowStride(h.biWidth, h.biBitCount);
    if (stride && h.biHeight > 0 && *stride * h.biHeight <= 0xffffffffLL) {
      info->bmiHeader.biSizeImage = static_cast<std::uint32_t>(*stride * h.biHeight);
    }
  }
  return info;
}

}  // namespace

bool CBrivoView::ImportImage(const BitmapInfo* header, const std::uint8_t* pixels, QString* why,
                             BitmapLayout layout) {
  if (!header)
    return Refuse(why, QCoreApplication::translate("brivo::Canvas", "there is no picture header"));
  ByteBuffer copy;
  if (pixels) {
    // No more than a store of this header holds is read; a header that
    // cannot back one is refused by the import without reading any.
    int entries = 0;
    const BitmapInfoHeader h = StoreHeader(*header, &entries)->bmiHeader;
    const auto stride = CheckedRowStride(h.biWidth, h.biBitCount);
    const std::int64_t holds = stride && h.biHeight > 0 ? *stride * h.biHeight : 0;
    const auto bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(holds, 0, h.biSizeImage));
    if (!copy.Assign(pixels, bytes)) {
      return Refuse(why, QCoreApplication::translate("brivo::Canvas",
                                                     "there is not enough memory for the picture"));
    }
  }
  return ImportImage(header, std::move(copy), why, std::move(layout));
}

bool CBrivoView::ImportImage(const BitmapInfo* header, ByteBuffer pixels, QString* why,
                             BitmapLayout layout) {
  auto refuse = [why](const QString& reason) { return Refuse(why, reason); };
  EndPendingGesture();
  if (!header)
    return refuse(QCoreApplication::translate("brivo::Canvas", "there is no picture header"));
  int entries = 0;
  const std::unique_ptr<BitmapInfo> info = StoreHeader(*header, &entries);
  UserText reason;
  // Without pixels the store starts zero-filled.
  auto store = pixels.empty()
                   ? DibStore::Create(*info, entries, &reason, std::move(layout))
                   : DibStore::Adopt(*info, entries, std::move(pixels), &reason, std::move(layout));
  if (!store) return refuse(ShownText(reason));
  // Every new surface is made before any old one is let go, so a refusal
  // leaves the picture, its zoom and its surfaces as they were.
  std::optional<Surfaces> surfaces = MakeSurfaces(store->Width(), store->Height(), 1);
  if (!surfaces) return refuse(NoMemoryFor(store->Width(), store->Height()));
  // A picture read before the first paint is the picture: that paint must
  // not build a blank one over it.
  m_bSurfacesReady = true;
  // A new picture starts a history of its own.
  picture_->Reset(std::move(store));
  viewStep_.reset();
  AdoptSurfaces(std::move(*surfaces));
  SetZoom(Settings(), {});
  RelayoutCanvas();
  ShowModified();
  return true;
}

QString CBrivoView::NoMemoryFor(int w, int h) {
  return QCoreApplication::translate("brivo::Canvas",
                                     "there is not enough memory for a picture of %1 × %2 pixels")
      .arg(w)
      .arg(h);
}

std::optional<CBrivoView::Surfaces> CBrivoView::MakeSurfaces(int w, int h, int block) {
  Surfaces made;
  // Tiles are made only as they are seen, so even at the largest block only
  // the tile table grows with it.
  made.work = TiledSurface::Create(block * w, block * h);
  made.selection = made.work ? Surface::Create(w, h) : nullptr;
  if (!made.selection) return std::nullopt;
  return made;
}

void CBrivoView::AdoptSurfaces(Surfaces surfaces) {
  m_bmpWork = std::move(surfaces.work);
  m_bmpSelection = std::move(surfaces.selection);
  MakeSurfaceSources();
  ForEachKeptMeans([](BlockMeans& means) { means.Clear(); });
  const DibStore& image = *Image();
  m_nColorCount = image.ColorCount();
  m_sizePicture = {image.Width(), image.Height()};
  m_nNewWidth = image.Width();
  m_nNewHeight = image.Height();
  ForgetSelection();
}

void CBrivoView::MakeSurfaceSources() {
  m_bmpWork->SetSource(WorkSource());
}

TiledSurface::Source CBrivoView::WorkSource() const {
  return [this](const Rect& area, std::uint32_t* pixels, int stride) {
    Image()->RenderZoomed(area, layoutZoom_, pixels, stride);
    if (paste_) ComposeFloating(area, pixels, stride);
  };
}

void CBrivoView::RenderWorkFromImage() {
  RenderWorkFromImage({0, 0, m_sizePicture.cx, m_sizePicture.cy});
}

void CBrivoView::RenderWorkFromImage(const Rect& region) {
  if (!Image() || !m_bmpWork) return;
  const int zoom = Zoom();
  const Rect picture = region.Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
  if (picture.IsEmpty()) return;
  const Rect work{picture.left * zoom, picture.top * zoom, picture.right * zoom,
                  picture.bottom * zoom};
  damage_.WorkRendered(work, m_ptScroll);
  ForEachKeptMeans([&picture](BlockMeans& means) { means.MarkStale(picture); });
  // Whole, every tile there is rendered; otherwise only those held, since a
  // missing tile renders the picture whenever it is read.
  if (!differential_) m_bmpWork->Prepare(work, true);
  m_bmpWork->Refresh(work);
}

void CBrivoView::TakeBlocksIntoImage(const Rect& picture) {
  const PictureGrid grid(Zoom());
  picture_->WillChange(picture);
  Image()->TakeScaledFrom(*m_bmpWork, grid.Zoom(), picture, grid.SampleOffset());
}

void CBrivoView::DropUnseenTiles() {
  if (!differential_ || !m_bmpWork || m_bButtonDown || SelectionGestureActive()) return;
  // Below 100 % the window is made from the picture wherever no tile is
  // held, so none need stay: the seen area may be the whole picture.
  if (layoutScale_.Reduced()) {
    m_bmpWork->DropAll();
    return;
  }
  m_bmpWork->DropOutside(SeenWork());
}

Rect CBrivoView::SeenWork() const {
  const Size client = ClientSize();
  const ZoomLevel z = layoutScale_;
  const Rect shown = Rect::FromSize(m_ptScroll.x, m_ptScroll.y, client.cx, client.cy);
  const Rect work = !z.Reduced() ? shown
                                 : Rect{shown.left * z.den / z.num, shown.top * z.den / z.num,
                                        (shown.right * z.den + z.num - 1) / z.num,
                                        (shown.bottom * z.den + z.num - 1) / z.num};
  const Size size = WorkSize();
  return work.Intersected({0, 0, size.cx, size.cy});
}

Size CBrivoView::ShownSize(ZoomLevel z) const {
  return brivo::ShownSize(m_sizePicture, z);
}

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((b - 1 - a) / b);
}

}  // namespace

Point CBrivoView::PictureAt(Point window) const {
  const ZoomLevel z = layoutScale_;
  // Far points stay as far as the pointer handlers let them come.
  static constexpr std::int64_t kReach = 1 << 28;
  const auto axis = [&z](int v, int scroll) {
    return std::clamp<std::int64_t>(FloorDiv((std::int64_t{v} + scroll) * z.den, z.num), -kReach,
                                    kReach);
  };
  return {static_cast<int>(axis(window.x, m_ptScroll.x)),
          static_cast<int>(axis(window.y, m_ptScroll.y))};
}

Point CBrivoView::ToolPoint(Point window) const {
  if (!layoutScale_.Reduced()) return window;
  return PictureAt(window) - m_ptScroll;
}

void CBrivoView::RelayoutCanvas() {
  // A gesture's points belong to the zoom and scroll position it was drawn
  // at: it ends there, before a new zoom in the settings applies.
  EndPendingGesture();
  LayOutForZoom();
  RelayoutScrolledTo({});
}

void CBrivoView::RelayoutScrolledTo(Point scroll) {
  // The window is made afresh next, in bands on several threads if large.
  WakeBandThreads();
  m_ptScroll = scroll;
  // Rendered again as the tiles are seen.
  if (m_bmpWork) m_bmpWork->DropAll();
  if (!differential_) RenderWorkFromImage();
  damage_.SurfacesRebuilt();
  ShowLayout();
}

void CBrivoView::LayOutForZoom() {
  m_ptScroll = {0, 0};
  ZoomLevel z = ZoomOf(Settings());
  if (m_bmpWork && (m_bmpWork->Width() != m_sizePicture.cx * z.Block() ||
                    m_bmpWork->Height() != m_sizePicture.cy * z.Block())) {
    std::unique_ptr<TiledSurface> work =
        TiledSurface::Create(m_sizePicture.cx * z.Block(), m_sizePicture.cy * z.Block());
    if (work) {
      m_bmpWork = std::move(work);
      MakeSurfaceSources();
    } else {
      // No room for the tile table: the zoom stays as it was.
      z = layoutScale_;
    }
  }
  SetZoom(Settings(), z);
  DeriveZoomWidths(Settings());
  m_sizeZoomed = ShownSize(z);
  if (z.Block() != layoutZoom_ && m_bmpWork) m_bmpWork->DropAll();
  layoutZoom_ = z.Block();
  layoutScale_ = z;
  damage_.SetScale(z);
}

void CBrivoView::ShowLayout() {
  host_->RecalcLayout();
  ApplyScrollBars();
  RequestFullRefresh();
}

namespace {

void SetBar(QScrollBar& bar, int limit, int page, int value) {
  if (bar.maximum() != limit || bar.minimum() != 0) bar.setRange(0, limit);
  if (bar.pageStep() != std::max(1, page)) bar.setPageStep(std::max(1, page));
  if (bar.singleStep() != std::max(1, page / 10)) bar.setSingleStep(std::max(1, page / 10));
  if (bar.value() != value) bar.setValue(value);
}

}  // namespace

void CBrivoView::ApplyScrollBars() {
  // Each bar is decided on the area the other one leaves, until neither
  // changes: a bar only ever takes room, so this settles within two rounds,
  // and the limits below then reach every pixel of the zoomed picture.
  updatingScrollBars_ = true;
  const QSize area = contentsRect().marginsRemoved(viewportMargins()).size();
  const int barWidth = verticalScrollBar()->sizeHint().width();
  const int barHeight = horizontalScrollBar()->sizeHint().height();
  bool horizontal = false;
  bool vertical = false;
  for (;;) {
    const bool h = m_sizeZoomed.cx >= area.width() - (vertical ? barWidth : 0);
    const bool v = m_sizeZoomed.cy >= area.height() - (horizontal ? barHeight : 0);
    if (h == horizontal && v == vertical) break;
    horizontal = h;
    vertical = v;
  }
  // Each bar is touched only where it changes: a bar set to what it shows
  // is painted again all the same.
  const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
  if (horizontalScrollBarPolicy() != policy(horizontal))
    setHorizontalScrollBarPolicy(policy(horizontal));
  if (verticalScrollBarPolicy() != policy(vertical)) setVerticalScrollBarPolicy(policy(vertical));
  // While the view is hidden its viewport is laid out only later.
  const Size client = isVisible() ? ClientSize()
                                  : Size{area.width() - (vertical ? barWidth : 0),
                                         area.height() - (horizontal ? barHeight : 0)};
  const int limitX = ScrollStop(std::max(0, m_sizeZoomed.cx - client.cx), true);
  const int limitY = ScrollStop(std::max(0, m_sizeZoomed.cy - client.cy), true);
  SetScrollPosition({ScrollStop(std::clamp(m_ptScroll.x, 0, limitX), false),
                     ScrollStop(std::clamp(m_ptScroll.y, 0, limitY), false)});
  SetBar(*horizontalScrollBar(), limitX, client.cx, m_ptScroll.x);
  SetBar(*verticalScrollBar(), limitY, client.cy, m_ptScroll.y);
  updatingScrollBars_ = false;
}

int CBrivoView::ScrollStop(int v, bool up) const {
  // At two thirds the view scrolls by two screen pixels, three picture
  // pixels, so that each screen pixel keeps its picture pixels.
  const int step = layoutScale_.Reduced() ? layoutScale_.num : 1;
  return (up ? v + step - 1 : v) / step * step;
}

void CBrivoView::OnScrollBy(int dx, int dy) {
  const int x =
      ScrollStop(std::clamp(m_ptScroll.x + dx, 0, horizontalScrollBar()->maximum()), dx > 0);
  const int y =
      ScrollStop(std::clamp(m_ptScroll.y + dy, 0, verticalScrollBar()->maximum()), dy > 0);
  if (x == m_ptScroll.x && y == m_ptScroll.y) return;
  updatingScrollBars_ = true;
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
  updatingScrollBars_ = false;
  SetScrollPosition({x, y});
  DropUnseenTiles();
  RequestFullRefresh();
}

void CBrivoView::SetScrollPosition(Point scroll) {
  const Point d = scroll - m_ptScroll;
  if (d == Point{}) return;
  m_ptScroll = scroll;
  PlaceTextBox();
  if (!m_bButtonDown) return;
  if (gesture_) gesture_->Scrolled(*this, d);
  // The window is composed afresh, with the preview redrawn, before
  // anything is drawn into it again.
  windowStale_ = true;
}

void CBrivoView::scrollContentsBy(int, int) {
  if (updatingScrollBars_) return;
  OnScrollBy(horizontalScrollBar()->value() - m_ptScroll.x,
             verticalScrollBar()->value() - m_ptScroll.y);
}

void CBrivoView::Commit() {
  if (Image() && m_bmpWork) {
    const int zoom = Zoom();
    const Rect zoomed{0, 0, WorkSize().cx, WorkSize().cy};
    Rect work = damage_.TakeCommit();
    if (!differential_) work = zoomed;
    work = work.Intersected(zoomed);
    // Every block the change touched, also where it missed the pixel read:
    // the rendering puts each whole block back as the picture holds it.
    const auto up = [zoom](int v) { return (v + zoom - 1) / zoom; };
    const Rect picture =
        Rect{work.left / zoom, work.top / zoom, up(work.right), up(work.bottom)}.Intersected(
            {0, 0, m_sizePicture.cx, m_sizePicture.cy});
    if (!picture.IsEmpty()) {
      TakeBlocksIntoImage(picture);
      RenderWorkFromImage(picture);
      ShowModified();
    }
  }
  CopyWorkToWindow();
  DropUnseenTiles();
  // The common ending of a gesture.
  CloseEdit();
}

void CBrivoView::EnsureWindowImage() {
  const Size client = ClientSize();
  if (m_window && m_window->Width() == client.cx && m_window->Height() == client.cy) return;
  m_window = Surface::Create(std::max(1, client.cx), std::max(1, client.cy));
  windowStale_ = true;
}

bool CBrivoView::PreviewShown() const {
  return m_bButtonDown && gesture_ && gesture_->ShowsPreview();
}

void CBrivoView::RedrawPreview() {
  if (!PreviewShown()) return;
  InvertIntoWindow([this](DrawContext& window) { gesture_->DrawPreview(*this, window); });
}

const CanvasTool* CBrivoView::CurrentTool() const {
  return ToolBehaviour(Settings().m_nTool);
}

bool CBrivoView::SelectionToolCurrent() const {
  const CanvasTool* tool = CurrentTool();
  return tool && tool->OwnsSelection();
}

void CBrivoView::OnToolSelected() {
  const CanvasTool* tool = CurrentTool();
  viewport()->setCursor(tool ? tool->Cursor() : Qt::CrossCursor);
  NoteSelectionChanged();
}

void CBrivoView::ComposeWindow(const Rect& region) {
  EnsureWindowImage();
  if (!m_window) return;
  const Rect r = region.Intersected(m_window->Bounds());
  if (r.IsEmpty()) return;
  // The visible block: the WorkSurface from the scroll position, the zoomed
  // picture's size, at the window's top-left corner. The background fills
  // only what the block leaves.
  const Rect block =
      m_bmpWork ? Rect{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy}.Intersected(r) : Rect{};
  const auto background = [this](const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y)
      std::fill_n(m_window->Row(y) + area.left, area.Width(), kBackgroundPixel);
  };
  if (block.IsEmpty()) {
    background(r);
  } else {
    if (layoutScale_.Reduced()) {
      ComposeReduced(*m_window, block, m_ptScroll, layoutScale_, *m_bmpWork, WorkSource(),
                     Image()->HasAlpha(), ReducedMeans(block));
    } else {
      const Point from{block.left + m_ptScroll.x, block.top + m_ptScroll.y};
      const Size size{block.Width(), block.Height()};
      // Transparency shows over a board fixed to the picture.
      if (Image()->HasAlpha()) {
        CopyOverCheckerboard(*m_window, {block.left, block.top}, size, *m_bmpWork, from);
      } else {
        CopyBlock(*m_window, {block.left, block.top}, size, *m_bmpWork, from);
      }
      if (Settings().m_bGrid) DrawPixelGridLines(*m_window, block, m_ptScroll, Zoom());
    }
    // The block lies at the region's top left, or the region starts inside it.
    background({block.right, r.top, r.right, block.bottom});
    background({r.left, block.bottom, r.right, r.bottom});
  }
  ComposeTrackerBorder(r);
}

void CBrivoView::CopyWorkToWindow() {
  EnsureWindowImage();
  if (!m_window) return;
  // A full refresh still due is this composition: it shows what a paint
  // would.
  if (windowStale_) ApplyTrackerPaintRule();
  Rect r = damage_.TakeWindow();
  std::vector<Rect> border = damage_.TakeBorder();
  // A preview is only whole again when the whole window is composed under it.
  const bool preview = PreviewShown();
  if (!differential_ || windowStale_ || preview) {
    r = m_window->Bounds();
    border.clear();
  }
  windowStale_ = false;
  ComposeWindow(r);
  viewport()->update(r.ToQRect());
  for (const Rect& strip : border) {
    ComposeWindow(strip);
    viewport()->update(strip.ToQRect());
  }
  if (preview) RedrawPreview();
}

void CBrivoView::RequestFullRefresh() {
  windowStale_ = true;
  viewport()->update();
}

bool CBrivoView::BuildBlankPicture() {
  const Size client = ClientSize();
  // A picture needs at least one pixel, however small the window.
  const int width = std::max(1, client.cx * 4 / 5);
  const int height = std::max(1, client.cy * 4 / 5);
  const BitmapInfo header = NewPictureHeader(width, height, 24);
  QString why;
  if (!ImportImage(&header, nullptr, &why)) {
    ReportError(QCoreApplication::translate("brivo::Canvas",
                                            "Cannot make a new picture of %1 × %2 pixels: %3.")
                    .arg(width)
                    .arg(height)
                    .arg(why));
    return false;
  }
  return true;
}

bool CBrivoView::OnNewDocument() {
  if (!m_bSurfacesReady) {
    m_bClearPending = true;
    m_strPathName.clear();
    return true;
  }
  // A refused picture leaves the old one as it was, with its path: nothing
  // may whiten it at the next paint.
  if (!BuildBlankPicture()) return false;
  m_bClearPending = true;
  m_strPathName.clear();
  return true;
}

void CBrivoView::OnDraw() {
  if (m_bClearPending) {
    if (!m_bSurfacesReady) {
      m_bSurfacesReady = true;
      BuildBlankPicture();
    }
    if (Image() && m_bmpWork) {
      const Rect picture{0, 0, m_sizePicture.cx, m_sizePicture.cy};
      DrawContext work = WorkContext();
      work.SelectPen({PenStyle::Solid, 1, kWhite});
      work.SelectFill(Fill::StockWhite());
      work.Rectangle(picture);
      NoteWorkChange(work);
      Image()->TakeFrom(*m_bmpWork, {0, 0}, picture);
      damage_.TakeCommit();  // the picture already holds the white
      // The blank picture is where its history starts.
      picture_->Restart();
      viewStep_.reset();
      // Shown as the picture holds it: reduced to its depth, if not 24 bits.
      RenderWorkFromImage(picture);
    }
    m_bClearPending = false;
  }
  EnsureWindowImage();
  if (!m_window) return;
  ApplyTrackerPaintRule();
  damage_.WindowComposed();
  ComposeWindow(m_window->Bounds());
  windowStale_ = false;
  RedrawPreview();
}

bool CBrivoView::event(QEvent* event) {
  switch (event->type()) {
    // Each takes the rest of the gesture away from the view: a modal dialog
    // gets the release, another window the pointer.
    case QEvent::WindowBlocked:
    case QEvent::Hide:
      EndPendingGesture();
      break;
    // An input method's or a list's window may take activation while the
    // text box is being written: the box stays.
    case QEvent::WindowDeactivate:
      EndPointerGesture();
      break;
    case QEvent::Paint: {
      QAbstractScrollArea::event(event);
      if (hasFocus()) {
        QPainter painter(this);
        DrawFocusMark(painter, rect());
      }
      return true;
    }
    default:
      break;
  }
  return QAbstractScrollArea::event(event);
}

void CBrivoView::paintEvent(QPaintEvent* event) {
  if (windowStale_ || m_bClearPending || !m_window || m_window->Width() != viewport()->width() ||
      m_window->Height() != viewport()->height()) {
    try {
      OnDraw();
    } catch (const std::bad_alloc&) {
      // The tiles to show could not be made: what they held goes, to be
      // made again at the next paint; the window shows what it did.
      if (m_bmpWork && !m_bButtonDown) m_bmpWork->DropAll();
      windowStale_ = true;
    }
  }
  if (!m_window) return;
  QPainter painter(viewport());
  // Rectangle by rectangle: a small change at two ends of the window (a
  // text box's edges) copies only those.
  for (const QRect& r : event->region()) painter.drawImage(r, m_window->Image(), r);
}

void CBrivoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (m_bSurfacesReady) ApplyScrollBars();
  RequestFullRefresh();
}

}  // namespace brivo
