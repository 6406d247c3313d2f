#include "canvas/CBrivoView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "res/ResourceIds.h"

namespace brivo {
namespace {

constexpr std::uint32_t kBackgroundPixel = ToPixel(kGrey);

}  // namespace

CBrivoView::CBrivoView(ViewHost* host, QWidget* parent) : QAbstractScrollArea(parent), host_(host) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  // Pen and touch input arrive as the mouse events the pointer handlers read.
  viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
  viewport()->setCursor(Qt::CrossCursor);
  Commands().On(ids::ID_FILE_OPEN, [this] { OnFileOpen(); });
  Commands().On(ids::ID_FILE_SAVE, [this] { OnFileSave(); });
  Commands().On(ids::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  Commands().On(ids::ID_ATTRIBUTES, [this] { OnAttributes(); });
}

CBrivoView::~CBrivoView() = default;

Size CBrivoView::ClientSize() const {
  return {viewport()->width(), viewport()->height()};
}

void CBrivoView::MarkModified() {
  host_->SetModified(true);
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

bool CBrivoView::ImportImage(const BitmapInfo* header, const std::uint8_t* pixels, QString* why,
                             BitmapLayout layout) {
  auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!header) return refuse(QStringLiteral("there is no picture header"));
  const BitmapInfoHeader& h = header->bmiHeader;
  const int entries = ColorTableEntries(h.biBitCount, h.biCompression, h.biClrUsed);
  auto info = std::make_unique<BitmapInfo>();
  info->bmiHeader = h;
  std::memcpy(info->bmiColors, header->bmiColors, sizeof(RgbQuad) * entries);
  if (info->bmiHeader.biSizeImage == 0) {
    const auto stride = CheckedRowStride(h.biWidth, h.biBitCount);
    if (stride && h.biHeight > 0 && *stride * h.biHeight <= 0xffffffffLL) {
      info->bmiHeader.biSizeImage = static_cast<std::uint32_t>(*stride * h.biHeight);
    }
  }
  std::string reason;
  auto store = DibStore::Create(*info, entries, &reason, std::move(layout));
  if (!store) return refuse(QString::fromStdString(reason));
  if (pixels) {
    std::memcpy(store->Bits(), pixels,
                std::min<std::size_t>(info->bmiHeader.biSizeImage, store->BitsSize()));
  }
  // Every new surface is made before any old one is let go, so a refusal
  // leaves the picture, its zoom and its surfaces as they were.
  const int w = store->Width();
  const int hgt = store->Height();
  auto work = Surface::Create(4 * w, 4 * hgt);
  auto undo = work ? Surface::Create(4 * w, 4 * hgt) : nullptr;
  auto selection = undo ? Surface::Create(w, hgt) : nullptr;
  if (!selection) {
    return refuse(QStringLiteral("there is not enough memory for a picture of %1 × %2 pixels")
                      .arg(w)
                      .arg(hgt));
  }
  // A picture read before the first paint is the picture: that paint must
  // not build a blank one over it.
  m_bSurfacesReady = true;
  m_pImage = std::move(store);
  m_bmpWork = std::move(work);
  m_bmpUndo = std::move(undo);
  m_bmpSelection = std::move(selection);
  m_nColorCount = entries;
  m_sizePicture = {w, hgt};
  m_nNewWidth = w;
  m_nNewHeight = hgt;
  const Rect picture{0, 0, w, hgt};
  m_pImage->RenderTo(*m_bmpWork, {0, 0}, picture);
  CopyBlock(*m_bmpUndo, {0, 0}, {w, hgt}, *m_bmpWork, {0, 0});
  Settings().m_nZoom = 1;
  RelayoutCanvas();
  return true;
}

void CBrivoView::RenderWorkFromImage() {
  const int zoom = Zoom();
  const Rect picture{0, 0, m_sizePicture.cx, m_sizePicture.cy};
  if (zoom == 1) {
    m_pImage->RenderTo(*m_bmpWork, {0, 0}, picture);
    return;
  }
  // One picture row at a time keeps the extra memory to a row.
  auto row = Surface::Create(m_sizePicture.cx, 1);
  if (!row) return;
  for (int y = 0; y < m_sizePicture.cy; ++y) {
    m_pImage->RenderTo(*row, {0, 0}, {0, y, m_sizePicture.cx, y + 1});
    CopyBlockScaled(*m_bmpWork, {0, y * zoom, m_sizeZoomed.cx, (y + 1) * zoom}, *row,
                    {0, 0, m_sizePicture.cx, 1});
  }
}

void CBrivoView::RelayoutCanvas() {
  m_ptScroll = {0, 0};
  DeriveZoomWidths(Settings());
  const int zoom = Zoom();
  m_sizeZoomed = {m_sizePicture.cx * zoom, m_sizePicture.cy * zoom};
  if (m_pImage && m_bmpWork) RenderWorkFromImage();
  damage_.SurfacesRebuilt();
  host_->RecalcLayout();
  ApplyScrollBars();
  RequestFullRefresh();
}

void CBrivoView::ApplyScrollBars() {
  // The bars are shown by the rule of the whole client area, so showing one
  // never hides the other; the limits follow the area left for the picture.
  updatingScrollBars_ = true;
  const QSize area = contentsRect().size();
  setHorizontalScrollBarPolicy(m_sizeZoomed.cx >= area.width() ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(m_sizeZoomed.cy >= area.height() ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
  const Size client = ClientSize();
  const int limitX = std::max(0, m_sizeZoomed.cx - client.cx);
  const int limitY = std::max(0, m_sizeZoomed.cy - client.cy);
  horizontalScrollBar()->setRange(0, limitX);
  verticalScrollBar()->setRange(0, limitY);
  horizontalScrollBar()->setPageStep(std::max(1, client.cx));
  verticalScrollBar()->setPageStep(std::max(1, client.cy));
  horizontalScrollBar()->setSingleStep(std::max(1, client.cx / 10));
  verticalScrollBar()->setSingleStep(std::max(1, client.cy / 10));
  m_ptScroll = {std::clamp(m_ptScroll.x, 0, limitX), std::clamp(m_ptScroll.y, 0, limitY)};
  horizontalScrollBar()->setValue(m_ptScroll.x);
  verticalScrollBar()->setValue(m_ptScroll.y);
  updatingScrollBars_ = false;
}

void CBrivoView::OnScrollBy(int dx, int dy) {
  const int x = std::clamp(m_ptScroll.x + dx, 0, horizontalScrollBar()->maximum());
  const int y = std::clamp(m_ptScroll.y + dy, 0, verticalScrollBar()->maximum());
  if (x == m_ptScroll.x && y == m_ptScroll.y) return;
  updatingScrollBars_ = true;
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
  updatingScrollBars_ = false;
  m_ptScroll = {x, y};
  RequestFullRefresh();
}

void CBrivoView::scrollContentsBy(int, int) {
  if (updatingScrollBars_) return;
  OnScrollBy(horizontalScrollBar()->value() - m_ptScroll.x,
             verticalScrollBar()->value() - m_ptScroll.y);
}

void CBrivoView::Commit() {
  if (!m_pImage || !m_bmpWork) return;
  const int zoom = Zoom();
  Rect work = differential_ ? damage_.TakeCommit() : Rect{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy};
  if (!differential_) damage_.TakeCommit();
  work = work.Intersected({0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy});
  if (work.IsEmpty()) return;
  // Picture pixel x reads work pixel x * zoom: the changed work columns
  // [l, r) reach picture columns [ceil(l / zoom), ceil(r / zoom)).
  const auto up = [zoom](int v) { return (v + zoom - 1) / zoom; };
  const Rect picture =
      Rect{up(work.left), up(work.top), up(work.right), up(work.bottom)}.Intersected(
          {0, 0, m_sizePicture.cx, m_sizePicture.cy});
  if (picture.IsEmpty()) return;
  m_pImage->TakeScaledFrom(*m_bmpWork, zoom, picture);
  damage_.Committed(picture);
  MarkModified();
}

void CBrivoView::TakeUndoSnapshot() {
  if (!m_bmpWork || !m_bmpUndo) return;
  bool full = false;
  Rect r = damage_.TakeSnapshot(Zoom(), &full);
  const Rect zoomed{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy};
  r = (full || !differential_) ? zoomed : r.Intersected(zoomed);
  if (r.IsEmpty()) return;
  CopyBlock(*m_bmpUndo, {r.left, r.top}, {r.Width(), r.Height()}, *m_bmpWork, {r.left, r.top});
}

void CBrivoView::EnsureWindowImage() {
  const Size client = ClientSize();
  if (m_window && m_window->Width() == client.cx && m_window->Height() == client.cy) return;
  m_window = Surface::Create(std::max(1, client.cx), std::max(1, client.cy));
  windowStale_ = true;
}

void CBrivoView::ComposeWindow(const Rect& region) {
  EnsureWindowImage();
  if (!m_window) return;
  const Rect r = region.Intersected(m_window->Bounds());
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y)
    std::fill_n(m_window->Row(y) + r.left, r.Width(), kBackgroundPixel);
  if (!m_bmpWork) return;
  // The visible block: the WorkSurface from the scroll position, the zoomed
  // picture's size, at the window's top-left corner.
  const Rect block = Rect{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy}.Intersected(r);
  if (block.IsEmpty()) return;
  CopyBlock(*m_window, {block.left, block.top}, {block.Width(), block.Height()}, *m_bmpWork,
            {block.left + m_ptScroll.x, block.top + m_ptScroll.y});
}

void CBrivoView::CopyWorkToWindow() {
  EnsureWindowImage();
  if (!m_window) return;
  Rect r = damage_.TakeWindow();
  if (!differential_ || windowStale_) r = m_window->Bounds();
  windowStale_ = false;
  ComposeWindow(r);
  viewport()->update(r.ToQRect());
}

void CBrivoView::RequestFullRefresh() {
  windowStale_ = true;
  viewport()->update();
}

void CBrivoView::BuildBlankPicture() {
  const Size client = ClientSize();
  // A picture needs at least one pixel, however small the window.
  m_nNewWidth = std::max(1, client.cx * 4 / 5);
  m_nNewHeight = std::max(1, client.cy * 4 / 5);
  const BitmapInfo header = NewPictureHeader(m_nNewWidth, m_nNewHeight, 24);
  QString why;
  if (!ImportImage(&header, nullptr, &why))
    ReportError(QStringLiteral("Cannot make a new picture: %1.").arg(why));
}

void CBrivoView::OnNewDocument() {
  m_bClearPending = true;
  m_strPathName.clear();
  if (!m_bSurfacesReady) return;
  BuildBlankPicture();
}

void CBrivoView::OnDraw() {
  if (m_bClearPending) {
    if (!m_bSurfacesReady) {
      m_bSurfacesReady = true;
      BuildBlankPicture();
    }
    if (m_pImage && m_bmpWork) {
      const Rect picture{0, 0, m_sizePicture.cx, m_sizePicture.cy};
      DrawContext work = WorkContext();
      work.SelectPen({PenStyle::Solid, 1, kWhite});
      work.SelectFill(Fill::StockWhite());
      work.Rectangle(picture);
      NoteWorkChange(work);
      m_pImage->TakeFrom(*m_bmpWork, {0, 0}, picture);
      damage_.TakeCommit();        // the picture already holds the white
      damage_.Committed(picture);  // reduced to its depth, if not 24 bits
    }
    m_bClearPending = false;
  }
  EnsureWindowImage();
  if (!m_window) return;
  damage_.WindowComposed();
  ComposeWindow(m_window->Bounds());
  windowStale_ = false;
}

void CBrivoView::paintEvent(QPaintEvent* event) {
  if (windowStale_ || m_bClearPending || !m_window || m_window->Width() != viewport()->width() ||
      m_window->Height() != viewport()->height()) {
    OnDraw();
  }
  if (!m_window) return;
  QPainter painter(viewport());
  painter.drawImage(event->rect(), m_window->Image(), event->rect());
}

void CBrivoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (m_bSurfacesReady) ApplyScrollBars();
  RequestFullRefresh();
}

}  // namespace brivo
