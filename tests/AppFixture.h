#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "TestPictures.h"
#include "app/CBrivoApp.h"
#include "app/CBrivoDoc.h"
#include "app/CMainFrame.h"
#include "canvas/CBrivoView.h"
#include "platform/UserPrompts.h"
#include "settings/ZoomLevel.h"

namespace brivo::testing {

// Answers the program's questions from a script and records what it said.
class ScriptedPrompts : public UserPrompts {
 public:
  std::deque<SaveChoice> saveAnswers;
  int saveQuestions = 0;
  QString lastSaveChangesTitle;
  std::vector<QString> errors;
  std::function<void()> onError;  // runs as each message is shown
  std::deque<QString> openNames;  // empty string: the dialog is cancelled
  std::deque<QString> saveNames;
  std::deque<QString> saveFilters;  // the filter shown as each name is taken
  std::deque<bool> goOnAnswers;     // none left: no
  std::vector<QString> goOnQuestions;
  std::deque<int> qualityAnswers;  // none left: the quality offered; 0 cancels
  std::vector<int> qualityOffered;
  QString lastSaveTitle;
  QString lastSaveInitialName;
  QString lastOpenFolder;
  QString lastSaveFolder;
  std::deque<bool> replaceAnswers;  // none left: no
  std::vector<QString> replaceQuestions;
  QStringList lastOpenFilters;
  QStringList lastSaveFilters;
  std::vector<QUrl> openedUrls;
  bool urlOpens = true;

  SaveChoice AskSaveChanges(QWidget*, const QString& documentTitle) override {
    ++saveQuestions;
    lastSaveChangesTitle = documentTitle;
    if (saveAnswers.empty()) return SaveChoice::Cancel;
    SaveChoice c = saveAnswers.front();
    saveAnswers.pop_front();
    return c;
  }
  void ShowError(QWidget*, const QString& text) override {
    errors.push_back(text);
    if (onError) onError();
  }
  QString AskOpenFileName(QWidget*, const QString& folder, const QString&,
                          const QStringList& filters) override {
    lastOpenFolder = folder;
    lastOpenFilters = filters;
    return Next(openNames);
  }
  QString AskSaveFileName(QWidget*, const QString& title, const QString& folder,
                          const QString& initialName, const QStringList& filters,
                          QString* chosenFilter) override {
    lastSaveTitle = title;
    lastSaveFolder = folder;
    lastSaveInitialName = initialName;
    lastSaveFilters = filters;
    // As the dialog shows it: the first filter unless one is scripted.
    const QString filter = Next(saveFilters);
    if (chosenFilter) *chosenFilter = filter.isEmpty() ? filters.value(0) : filter;
    return Next(saveNames);
  }
  bool AskToGoOn(QWidget*, const QString& question) override {
    goOnQuestions.push_back(question);
    if (goOnAnswers.empty()) return false;
    const bool yes = goOnAnswers.front();
    goOnAnswers.pop_front();
    return yes;
  }
  int AskJpegQuality(QWidget*, int initial) override {
    qualityOffered.push_back(initial);
    if (qualityAnswers.empty()) return initial;
    const int q = qualityAnswers.front();
    qualityAnswers.pop_front();
    return q;
  }
  std::deque<bool> recoverAnswers;  // none left: Discard
  std::vector<QString> recoverQuestions;
  bool AskRecover(QWidget*, const QString& question) override {
    recoverQuestions.push_back(question);
    if (recoverAnswers.empty()) return false;
    const bool yes = recoverAnswers.front();
    recoverAnswers.pop_front();
    return yes;
  }
  bool AskReplaceFile(QWidget*, const QString& path) override {
    replaceQuestions.push_back(path);
    if (replaceAnswers.empty()) return false;
    const bool yes = replaceAnswers.front();
    replaceAnswers.pop_front();
    return yes;
  }
  std::deque<bool> enlargeAnswers;  // none left: no
  std::vector<Size> enlargeQuestions;
  bool AskEnlargePicture(QWidget*, int w, int h) override {
    enlargeQuestions.push_back({w, h});
    if (enlargeAnswers.empty()) return false;
    const bool yes = enlargeAnswers.front();
    enlargeAnswers.pop_front();
    return yes;
  }
  bool OpenUrl(const QUrl& url) override {
    openedUrls.push_back(url);
    return urlOpens;
  }
  int beeps = 0;
  void Beep() override { ++beeps; }

 private:
  static QString Next(std::deque<QString>& q) {
    if (q.empty()) return QString();
    QString s = q.front();
    q.pop_front();
    return s;
  }
};

// The default locale for one scope; the program takes its language from it
// when it starts.
class ScopedLocale {
 public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(kept_); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  QLocale kept_;
};

inline QLocale ChineseLocale() {
  return QLocale(QLocale::Chinese, QLocale::China);
}

// The whole program on the offscreen platform, its view sized to a client
// area, first paint done.
class BrivoFixture : public ::testing::Test {
 protected:
  void StartBrivo(int clientWidth = 240, int clientHeight = 268) {
    ASSERT_TRUE(app.InitInstance({}, false));
    frame = app.MainFrame();
    view = frame->ActiveView();
    auto scripted = std::make_unique<ScriptedPrompts>();
    prompts = scripted.get();
    frame->SetPrompts(std::move(scripted));
    // No paint until the client area has its size: the first paint sizes
    // the picture from it.
    frame->setUpdatesEnabled(false);
    frame->show();
    SetClientSize(clientWidth, clientHeight);
    frame->setUpdatesEnabled(true);
    view->viewport()->repaint();
    QCoreApplication::processEvents();
  }

  void SetClientSize(int w, int h) {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::processEvents();
      const QSize now = view->viewport()->size();
      if (now == QSize(w, h)) return;
      frame->resize(frame->size() + QSize(w - now.width(), h - now.height()));
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(view->viewport()->size(), QSize(w, h));
  }

  // The window as it is shown, after pending paints.
  const Surface& Window() {
    view->viewport()->repaint();
    return *view->WindowImage();
  }

  DrawingSettings& Settings() { return frame->Settings(); }

  // The mouse on the canvas, in window coordinates.
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view->viewport(), button, {}, QPoint(x, y));
  }
  void Move(int x, int y) { QTest::mouseMove(view->viewport(), QPoint(x, y)); }
  void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(view->viewport(), button, {}, QPoint(x, y));
  }

  // A pencil line in `c` from `from` to `to`, in window coordinates.
  void PencilLine(ColorRef c, Point from, Point to) {
    frame->SelectTool(ID_TOOL_PENCIL);
    Settings().m_crColor = c;
    view->OnLButtonDown(from);
    view->OnMouseMove(to);
    view->OnLButtonUp(to);
  }

  void SetZoom(unsigned zoom) {
    Settings().m_nZoom = zoom;
    Settings().m_nZoomDiv = 1;
    view->RelayoutCanvas();
  }
  void SetZoomLevel(ZoomLevel z) {
    brivo::SetZoom(Settings(), z);
    view->RelayoutCanvas();
  }

  // A fresh w by h 24-bit picture, pixel (x, y) of colour colorAt(x, y).
  void ImportPicture(int w, int h, const ColorAt& colorAt) {
    const BitmapInfo info = NewPictureHeader(w, h);
    const auto bits = Pixels24(w, h, colorAt);
    QString why;
    ASSERT_TRUE(view->ImportImage(&info, bits.data(), &why)) << why.toStdString();
  }
  void FillPicture(ColorRef c, int w, int h) {
    ImportPicture(w, h, [c](int, int) { return c; });
  }
  // A fresh w by h picture of `bits` per pixel with the first `entries`
  // colours of `table`, every pixel of colour `c`.
  void FillIndexedPicture(ColorRef c, int w, int h, int bits, const ColorRef* table, int entries) {
    BitmapInfo info = NewPictureHeader(w, h, bits);
    SetColorTable(info, table, entries);
    UserText error;
    auto store = DibStore::Create(info, entries, &error);
    ASSERT_TRUE(store) << error.English();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) store->SetPixelAt(x, y, c);
    QString why;
    ASSERT_TRUE(view->ImportImage(&store->Info(), store->Bits(), &why)) << why.toStdString();
  }

  // Bounds of the pixels not of colour `base`: in the picture, on the
  // WorkSurface and in the window, these two within the zoomed picture.
  Rect PictureInk(ColorRef base) const {
    const DibStore& pic = *view->ImageSurface();
    Rect ink;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        if (pic.PixelAt(x, y) != base) ink = ink.United({x, y, x + 1, y + 1});
    return ink;
  }
  Rect Zoomed() const { return {0, 0, view->m_sizeZoomed.cx, view->m_sizeZoomed.cy}; }
  // What the WorkSurface holds of the picture: below 100 % the picture's
  // own size.
  Rect WorkBounds() const {
    const int block = view->Zoom();
    return {0, 0, view->m_sizePicture.cx * block, view->m_sizePicture.cy * block};
  }
  Rect WorkInk(ColorRef base) const { return Ink(*view->WorkSurface(), WorkBounds(), base); }
  // The colour a screen pixel (x, y), scrolled to `scroll`, shows below
  // 100 %: the mean of the picture area it covers, in real numbers, each
  // picture pixel weighted by the length of it covered along each axis.
  ColorRef ReducedColor(int x, int y, ZoomLevel z, Point scroll) const {
    const DibStore& pic = *view->ImageSurface();
    const double step = double(z.den) / z.num;
    const double x0 = (x + scroll.x) * step, y0 = (y + scroll.y) * step;
    const double x1 = std::min(x0 + step, double(pic.Width()));
    const double y1 = std::min(y0 + step, double(pic.Height()));
    double sum[3] = {}, total = 0;
    for (int py = int(y0); py < y1; ++py)
      for (int px = int(x0); px < x1; ++px) {
        const double w = (std::min(px + 1.0, x1) - std::max(double(px), x0)) *
                         (std::min(py + 1.0, y1) - std::max(double(py), y0));
        const ColorRef c = pic.PixelAt(px, py);
        sum[0] += w * RedOf(c);
        sum[1] += w * GreenOf(c);
        sum[2] += w * BlueOf(c);
        total += w;
      }
    return Rgb(int(std::lround(sum[0] / total)), int(std::lround(sum[1] / total)),
               int(std::lround(sum[2] / total)));
  }
  // Within the rounding of a mean.
  static bool Near(ColorRef a, ColorRef b) {
    return std::abs(RedOf(a) - RedOf(b)) <= 1 && std::abs(GreenOf(a) - GreenOf(b)) <= 1 &&
           std::abs(BlueOf(a) - BlueOf(b)) <= 1;
  }
  // `skip`: pixels left out (the selection's border in the window).
  std::optional<Point> AgainstPicture(const Raster& s, const Rect& area, Point offset,
                                      const std::array<Rect, 4>& skip = {},
                                      bool shown = false) const {
    const DibStore& pic = *view->ImageSurface();
    const ZoomLevel level = view->Scale();
    const int z = view->Zoom();
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        if (std::any_of(skip.begin(), skip.end(), [&](const Rect& r) {
              return r.Contains({x, y});
            }))
          continue;
        if (shown && level.Reduced()) {
          if (!Near(s.PixelAt(x, y), ReducedColor(x, y, level, offset))) return Point{x, y};
        } else if (s.PixelAt(x, y) != pic.PixelAt((x + offset.x) / z, (y + offset.y) / z)) {
          return Point{x, y};
        }
      }
    return std::nullopt;
  }
  Rect WindowInk(ColorRef base) {
    const Surface& w = Window();
    return Ink(w, Zoomed().Intersected(w.Bounds()), base);
  }

  // The first pixel where the window, over the zoomed picture, or the
  // WorkSurface's zoomed region is not the picture rendered at the zoom.
  std::optional<Point> WindowAgainstPicture() {
    const Surface& w = Window();
    const Point s = view->m_ptScroll;
    const Rect shown = Zoomed().Offset(-s.x, -s.y).Intersected(w.Bounds());
    return AgainstPicture(w, shown, s, RectTracker::BorderStrips(view->TrackerBorder()), true);
  }
  std::optional<Point> WorkAgainstPicture() const {
    return AgainstPicture(*view->WorkSurface(), WorkBounds(), {0, 0});
  }

  CBrivoApp app;
  CMainFrame* frame = nullptr;
  CBrivoView* view = nullptr;
  ScriptedPrompts* prompts = nullptr;
};

}  // namespace brivo::testing
