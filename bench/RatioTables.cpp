/*
 * Turns the collected benchmark results into text tables that set each figure beside a reference
 * and judge it against a limit. PrintRatioTables runs the sections of one Tables object in turn; a
 * section builds the names of results as text, looks them up through Seconds or Counter, and
 * writes its rows through Line. The names must match the registered cases to the letter, arguments
 * and their order included. A figure that is not found prints as a dash and clears a flag shared
 * by all sections. That flag is the return value, so it tells whether the results were complete,
 * not whether the targets were met.
 */
#include "bench/RatioTables.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"
#include "platform/BitmapInfo.h"
#include "settings/ZoomLevel.h"

namespace brivo::bench {
namespace {

// Limits are upper bounds, and a value equal to its limit still meets it. This one also serves the
// small fills, the text keystrokes and the zoom levels, so changing it moves those verdicts too.
constexpr double kGestureTarget = 1.5;
// Below 1 on purpose: opening has to take no more than half the time of Qt's own load.
constexpr double kOpenToQImageTarget = 0.5;
constexpr double kOpenToRawReadTarget = 2.0;
constexpr double kSaveToRawWriteTarget = 1.5;
constexpr double kFillToMemsetTarget = 3.0;
constexpr double kMiB = 1024.0 * 1024.0;
// Added to a picture's own size to give the memory it may take above the small picture.
constexpr double kMemorySlackMiB = 16.0;
constexpr double kPictureFileTarget = 1.1;
constexpr double kWholeEditToMemcpyTarget = 2.0;
constexpr double kHistoryTargetMiB = 32.0;
constexpr double kHistoryResidentTargetMiB = 48.0;
constexpr double kFitToActualTarget = 2.0;
constexpr double kTurnToMemcpyTarget = 3.0;
// A count of copies, not a ratio: it multiplies the memcpy time before the PNG time is added.
constexpr double kClipboardMemcpys = 3.0;
// A picture refused from its header, whatever the size of its file.
constexpr double kRefusalTargetMs = 5.0;
constexpr double kRefusalTargetMiB = 1.0;
// New after a large picture against New after a small one.
constexpr double kNewAfterLargeTarget = 1.5;
// The photograph's gestures and Undo against the large picture's.
constexpr double kPhotoTarget = 1.2;

// Values pass through C variable arguments, so strings must be given as c_str() and each type must
// fit its format. Text past 255 characters is cut off, which bounds the length of a table line.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The unit is chosen before rounding, so that small times keep their digits: 0.00234 prints as
// 2.34 ms and 0.0000005 as 500 ns.
std::string Time(std::optional<double> seconds) {
  if (!seconds) return "-";
  const double s = *seconds;
  if (s >= 1.0) return Format("%.2f s", s);
  if (s >= 1e-3) return Format("%.2f ms", s * 1e3);
  if (s >= 1e-6) return Format("%.2f us", s * 1e6);
  return Format("%.0f ns", s * 1e9);
}

// `format` must take exactly one double; the memory columns pass "%+.1f" to show the sign of a
// difference.
std::string Number(std::optional<double> v, const char* format = "%.2f") {
  return v ? Format(format, *v) : std::string("-");
}

// A reference of zero or less gives no ratio instead of a division by zero. The row then shows a
// dash, but the results still count as complete, since both figures were found.
std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
  if (!a || !b || *b <= 0) return std::nullopt;
  return *a / *b;
}

// A missing value is neither met nor missed, so it gets a dash.
const char* Met(std::optional<double> value, double limit) {
  if (!value) return "-";
  return *value <= limit ? "met" : "NOT MET";
}

// The part of a result's name that comes from the arguments named "w" and "h": 640 by 480 gives
// "w:640/h:480". Changing those names where the cases are registered breaks the lookups here.
std::string Picture(int w, int h) {
  return Format("w:%d/h:%d", w, h);
}

std::string Small() {
  return Picture(kSmallWidth, kSmallHeight);
}

std::string Photo() {
  return Picture(kPhotoWidth, kPhotoHeight);
}

std::string Large() {
  return Picture(kLargeWidth, kLargeHeight);
}

constexpr double kRecoveryMoveTarget = 1.1;
// The frame of a write: record heads and checksums, the file name and time.
constexpr double kRecoveryHeaderBytes = 4096;

// Both references are only borrowed and must outlive the object. The sections are independent of
// one another except for complete_, which can only go from true to false.
class Tables {
 public:
  Tables(const ResultsReporter& results, std::ostream& out) : results_(results), out_(out) {}
  bool Complete() const { return complete_; }

  void Gestures() {
    Line(
        Format("Large picture (%d x %d) against small (%d x %d) at the same zoom; target: at "
               "most %.1f times",
               kLargeWidth, kLargeHeight, kSmallWidth, kSmallHeight, kGestureTarget));
    // The column widths are repeated in the row format below, and the two must be changed
    // together.
    Line(Format("  %-38s %4s %10s %10s %7s", "case", "zoom", "small", "large", "ratio"));
    // The zooms a row is measured at: 1, 4 or both (0).
    struct Row {
      const char* label;
      const char* function;
      int onlyZoom;
    };
    // In the zoom change and first stroke rows, onlyZoom is the zoom arrived at: "4 -> 1" is
    // looked up under zoom:1.
    const Row rows[] = {
        {"pencil move", "BM_PencilMove", 0},
        {"brush move", "BM_BrushMove", 0},
        {"eraser move", "BM_EraserMove", 0},
        {"line preview move", "BM_LineMove", 0},
        {"rectangle preview move", "BM_RectMove", 0},
        {"press after a stroke", "BM_PressAfterStroke", 0},
        {"release", "BM_Release", 0},
        {"undo of a brush stroke", "BM_Undo", 0},
        {"undo and redo of a brush stroke", "BM_UndoAndRedo", 0},
        {"selection move, 200 x 200 block", "BM_SelectionMove", 0},
        {"zoom change 4 -> 1", "BM_ZoomChange", 1},
        {"zoom change 1 -> 4", "BM_ZoomChange", 4},
        {"first zoom change after open, 1 -> 4", "BM_FirstZoomChange", 4},
        {"first stroke after 4 -> 1", "BM_FirstStroke", 1},
        {"first stroke after 1 -> 4", "BM_FirstStroke", 4},
        {"first stroke after open and 1 -> 4", "BM_FirstStrokeAfterOpen", 4},
    };
    for (const Row& row : rows) {
      for (int zoom : {1, 4}) {
        // Skipped before the lookup, since asking for a case that is not wanted here could mark
        // the results incomplete.
        if (row.onlyZoom != 0 && zoom != row.onlyZoom) continue;
        const std::string args = Format("/zoom:%d", zoom);
        // The inner parentheses make a std::string first; a plain `row.function + "/"` would try
        // to add two pointers.
        const auto small = Seconds(row.function + ("/" + Small()) + args);
        const auto large = Seconds(row.function + ("/" + Large()) + args);
        const auto ratio = Ratio(large, small);
        Line(Format("  %-38s %4d %10s %10s %7s  %s", row.label, zoom, Time(small).c_str(),
                    Time(large).c_str(), Number(ratio).c_str(), Met(ratio, kGestureTarget)));
      }
    }
    Line("");
  }

  void Files() {
    Line(
        Format("Open and save against the same bytes without the program; targets: open at most "
               "%.1f times Qt's load",
               kOpenToQImageTarget));
    Line(Format("and %.1f times the raw read, save at most %.1f times the raw write",
                kOpenToRawReadTarget, kSaveToRawWriteTarget));
    Line(Format("  %-24s %-16s %10s %10s %7s %6s", "case", "file", "Brivo", "reference", "ratio",
                "target"));
    struct Row {
      const char* label;
      const char* ours;
      const char* reference;
      double target;
    };
    // BM_Open is judged twice, against two references with different limits, so it can meet one
    // and miss the other.
    const Row rows[] = {
        {"open / QImage load", "BM_Open", "BM_QImageLoad", kOpenToQImageTarget},
        {"open / raw read", "BM_Open", "BM_RawRead", kOpenToRawReadTarget},
        {"save / raw write", "BM_Save", "BM_RawWrite", kSaveToRawWriteTarget},
    };
    for (const Row& row : rows) {
      for (int bits : {24, 8}) {
        for (bool large : {false, true}) {
          // The bits come before the size, in the order PicturesAtDepths lists its arguments.
          const std::string args = Format("/bits:%d/", bits) + (large ? Large() : Small());
          const auto ours = Seconds(row.ours + args);
          const auto reference = Seconds(row.reference + args);
          const auto ratio = Ratio(ours, reference);
          const std::string file = Format("%d-bit ", bits) + (large ? "large" : "small");
          Line(Format("  %-24s %-16s %10s %10s %7s %6.1f  %s", row.label, file.c_str(),
                      Time(ours).c_str(), Time(reference).c_str(), Number(ratio).c_str(),
                      row.target, Met(ratio, row.target)));
        }
      }
    }
    // The refusal is held to a fixed time, not to a ratio. The small picture's open stands beside
    // it for scale only, which is why the ratio column is left blank.
    const auto refusal = Seconds("BM_RefuseTooLargeHeader");
    const auto smallOpen = Seconds("BM_Open/bits:24/" + Small());
    Line(Format(
        "  %-41s %10s %10s %7s  %s", "refusal of a 20000 x 20000 header / open",
        Time(refusal).c_str(), Time(smallOpen).c_str(), "",
        Met(refusal ? std::optional<double>(*refusal * 1e3) : std::nullopt, kRefusalTargetMs)));
    // A counter the case reports in MiB, compared with its limit as it stands.
    const auto refusalMiB = Counter("BM_RefuseTooLargeHeader", "refusal_peak_MiB");
    Line(Format("  %-41s %17s MiB  %s", "memory of the refusal, at its peak",
                Number(refusalMiB, "%.2f").c_str(), Met(refusalMiB, kRefusalTargetMiB)));
    // The old picture is freed off the interface thread, so New after a
    // large one costs what it costs after a small one.
    const auto newAfterSmall = Seconds("BM_NewAfterOpen/" + Small());
    // Both rows share the one reference looked up above, so if it is missing neither gets a
    // verdict.
    for (const auto& [label, picture] : {std::pair{"New after the large picture / small", Large()},
                                         std::pair{"New after the photograph / small", Photo()}}) {
      const auto after = Seconds("BM_NewAfterOpen/" + picture);
      const auto ratio = Ratio(after, newAfterSmall);
      Line(Format("  %-41s %10s %10s %7s %6.1f  %s", label, Time(after).c_str(),
                  Time(newAfterSmall).c_str(), Number(ratio).c_str(), kNewAfterLargeTarget,
                  Met(ratio, kNewAfterLargeTarget)));
    }
    Line("");
  }

  void PictureFiles() {
    Line(
        Format("Open and save of the large PNG and JPEG against Qt's reader and writer of the "
               "same file at the same settings; target: at most %.1f times",
               kPictureFileTarget));
    Line(
        Format("  %-10s %-6s %10s %10s %7s %6s", "case", "file", "Brivo", "Qt", "ratio", "target"));
    // Indexed by the number in "/format:", so the order here must follow the one the cases use: 0
    // is PNG and 1 is JPEG.
    const char* const names[] = {"PNG", "JPEG"};
    for (int format : {0, 1}) {
      for (const bool save : {false, true}) {
        const std::string args = Format("/format:%d", format);
        const auto ours = Seconds((save ? "BM_SavePicture" : "BM_OpenPicture") + args);
        const auto qt = Seconds((save ? "BM_QImageWritePicture" : "BM_QImageReadPicture") + args);
        const auto ratio = Ratio(ours, qt);
        Line(Format("  %-10s %-6s %10s %10s %7s %6.1f  %s", save ? "save" : "open", names[format],
                    Time(ours).c_str(), Time(qt).c_str(), Number(ratio).c_str(), kPictureFileTarget,
                    Met(ratio, kPictureFileTarget)));
      }
    }
    // The bytes of the picture's rows at 24 bits, in MiB. The cast comes before the
    // multiplication, so the product is worked out in floating point and cannot overflow an
    // integer.
    const double pictureMiB = static_cast<double>(RowStride(kLargeWidth, 24)) * kLargeHeight / kMiB;
    const double allowed = pictureMiB + kMemorySlackMiB;
    Line(
        Format("Resident memory after opening and at the open's peak, above the small BMP's, MiB; "
               "target: at most "
               "%.1f (the picture's %.1f plus %.0f)",
               allowed, pictureMiB, kMemorySlackMiB));
    Line(Format("  %-17s %10s %10s", "", "opened", "its peak"));
    const std::string smallBmp = "BM_Memory/" + Small() + "/zoom:1";
    const std::string largeBmp = "BM_Memory/" + Large() + "/zoom:1";
    // Here -1 stands for the BMP, whose figures come from BM_Memory at zoom 1 and not from a
    // format-numbered case.
    for (int format : {-1, 0, 1}) {
      const std::string large =
          format < 0 ? largeBmp : Format("BM_PictureMemory/format:%d", format);
      // Taking off the small BMP's figure removes what the program uses whatever picture is open,
      // and leaves the cost of the larger one.
      std::optional<double> above[2];
      const char* const figures[] = {"opened_MiB", "opening_MiB"};
      for (int i = 0; i < 2; ++i) {
        const auto a = Counter(large, figures[i]);
        const auto b = Counter(smallBmp, figures[i]);
        if (a && b) above[i] = *a - *b;
      }
      // One verdict covers both figures: the memory after the open and the peak during it must
      // each stay within the allowance.
      const bool met = above[0] && above[1] && *above[0] <= allowed && *above[1] <= allowed;
      // The test for a negative format must guard names[format], as -1 would read before the
      // array.
      Line(Format("  %-17s %10s %10s  %s", format < 0 ? "BMP" : names[format],
                  Number(above[0], "%+.1f").c_str(), Number(above[1], "%+.1f").c_str(),
                  above[0] && above[1] ? (met ? "met" : "NOT MET") : "-"));
    }
    Line("");
  }

  void Fills() {
    Line(
        Format("Fill of the whole large picture against a memset of its bytes; target: at most "
               "%.1f times;",
               kFillToMemsetTarget));
    Line(
        Format("a 40 x 30 area in the large picture against the same in the small; target: at "
               "most %.1f times",
               kGestureTarget));
    Line(Format("  %-38s %5s %10s %10s %7s", "case", "bits", "reference", "fill", "ratio"));
    for (int bits : {24, 8}) {
      const std::string large = Format("/bits:%d/", bits) + Large();
      const std::string small = Format("/bits:%d/", bits) + Small();
      // The ratio is always the third argument over the second, so the reference goes first.
      const auto row = [&](const char* label, std::optional<double> reference,
                           std::optional<double> fill, double target) {
        const auto ratio = Ratio(fill, reference);
        Line(Format("  %-38s %5d %10s %10s %7s  %s", label, bits, Time(reference).c_str(),
                    Time(fill).c_str(), Number(ratio).c_str(), Met(ratio, target)));
      };
      // The reference is a memset of the same bytes at the same depth, so the ratio shows what the
      // fill adds to writing the memory.
      row("whole large picture / memset", Seconds("BM_MemsetPicture" + large),
          Seconds("BM_FillWhole" + large), kFillToMemsetTarget);
      // Here the reference column holds the same small fill in the small picture; a ratio near 1
      // means that the cost follows the area and not the picture.
      row("small area, large / small picture", Seconds("BM_FillSmallArea" + small),
          Seconds("BM_FillSmallArea" + large), kGestureTarget);
    }
    Line("");
  }

  void TextKeystrokes() {
    Line(
        Format("A keystroke in a text box of 200 characters against one of 10; target: at most "
               "%.1f times",
               kGestureTarget));
    Line(Format("  %-38s %4s %10s %10s %7s", "case", "zoom", "10 chars", "200 chars", "ratio"));
    // Before the first letter the whole first line moves: shown, not held
    // to the target.
    const struct {
      const char* label;
      const char* function;
      bool target;
    } rows[] = {{"a letter at the end, taken back", "BM_TextKeystroke", true},
                {"before the first letter, taken back", "BM_TextKeystrokeAtStart", false}};
    // The row without a target is still looked up, so its absence makes the results incomplete
    // like that of the others.
    for (const auto& row : rows) {
      for (int zoom : kTextZooms) {
        // The name is left open at "chars:" and finished with the two lengths below, so both
        // lookups differ in nothing but the text's length.
        const std::string args =
            Format("%s/%s/zoom:%d/chars:", row.function, Small().c_str(), zoom);
        const auto few = Seconds(args + "10");
        const auto many = Seconds(args + "200");
        const auto ratio = Ratio(many, few);
        Line(Format("  %-38s %4d %10s %10s %7s  %s", row.label, zoom, Time(few).c_str(),
                    Time(many).c_str(), Number(ratio).c_str(),
                    row.target ? Met(ratio, kGestureTarget) : "(no target)"));
      }
    }
    Line("");
  }

  void Recovery() {
    Line(
        Format("Recovery writes on the large picture; targets: a brush move while the writer "
               "rewrites the whole file at most %.1f times one without,",
               kRecoveryMoveTarget));
    Line("the write after one stroke at most the stroke's tiles and a small header");
    const std::string large = "/" + Large();
    // The last argument tells the two apart: recovery:0 is the move alone and recovery:1 the move
    // while the writer works. The ratio is the second over the first, so 1.1 allows a tenth more
    // time.
    const auto without = Seconds("BM_MoveWhileRecoveryWrites" + large + "/recovery:0");
    const auto with = Seconds("BM_MoveWhileRecoveryWrites" + large + "/recovery:1");
    const auto ratio = Ratio(with, without);
    Line(Format("  %-38s %10s %10s %7s  %s", "brush move, writing / not", Time(with).c_str(),
                Time(without).c_str(), Number(ratio).c_str(), Met(ratio, kRecoveryMoveTarget)));
    const auto written = Counter("BM_RecoveryWriteAfterStroke" + large, "written_bytes");
    const auto tiles = Counter("BM_RecoveryWriteAfterStroke" + large, "stroke_tile_bytes");
    std::optional<double> over;
    // Only what goes beyond the stroke's tiles is limited: 70000 bytes written for 65536 bytes of
    // tiles is 4464 over, which misses the limit of 4096. Writing less than the tiles gives a
    // negative value, which meets it.
    if (written && tiles) over = *written - *tiles;
    Line(Format("  %-38s %10s bytes, the stroke's tiles %s bytes, %s over (at most %.0f)  %s",
                "write after one stroke", Number(written, "%.0f").c_str(),
                Number(tiles, "%.0f").c_str(), Number(over, "%.0f").c_str(), kRecoveryHeaderBytes,
                Met(over, kRecoveryHeaderBytes)));
    Line("");
  }

  void History() {
    const std::string large = "/" + Large();
    Line(
        Format("The history on the large picture; targets: a whole-picture edit's Undo and Redo at "
               "most %.1f times",
               kWholeEditToMemcpyTarget));
    Line(
        Format("a copy of the picture's bytes; 100 strokes across it at most %.0f MiB held and "
               "%.0f MiB resident above the picture just opened",
               kHistoryTargetMiB, kHistoryResidentTargetMiB));
    // The yardstick is one plain copy of the same picture's bytes, so the ratio reads as a number
    // of whole-picture copies.
    const auto resize = Seconds("BM_ResizeUndoAndRedo" + large);
    const auto copy = Seconds("BM_PictureMemcpy" + large);
    const auto ratio = Ratio(resize, copy);
    Line(Format("  %-38s %10s %10s %7s  %s", "resize undo and redo / memcpy", Time(resize).c_str(),
                Time(copy).c_str(), Number(ratio).c_str(), Met(ratio, kWholeEditToMemcpyTarget)));
    // What the history itself reports holding. The resident figure below is measured from outside,
    // and has the larger limit of the two.
    const auto held = Counter("BM_HistoryMemory" + large, "history_MiB");
    Line(Format("  %-38s %21s MiB  %s", "history after 100 strokes", Number(held, "%.1f").c_str(),
                Met(held, kHistoryTargetMiB)));
    const auto opened = Counter("BM_HistoryMemory" + large, "opened_MiB");
    const auto strokes = Counter("BM_HistoryMemory" + large, "strokes_MiB");
    std::optional<double> above;
    // Both figures come from the same case, so the large picture is already in the base and only
    // the growth through the strokes counts. The memory tables subtract the small picture instead.
    if (opened && strokes) above = *strokes - *opened;
    Line(Format("  %-38s %21s MiB  %s", "resident above the picture opened",
                Number(above, "%+.1f").c_str(), Met(above, kHistoryResidentTargetMiB)));
    Line("");
  }

  void Turns() {
    Line(
        Format("Flips and rotations of the whole large picture against a memcpy of its bytes; "
               "target: at most %.1f times;",
               kTurnToMemcpyTarget));
    Line("beside it, the same memcpy into a new picture, whose pages the copy touches first,");
    Line("and the turn into a picture already had (\"into\"), the pixel work alone");
    Line(Format("  %-22s %5s %10s %10s %10s %7s %7s %10s %7s", "case", "bits", "memcpy", "fresh",
                "turn", "ratio", "fresh", "into", "ratio"));
    // Indexed by the "turn" argument of the cases; the order and the loop's bound of 5 must change
    // together with this list.
    const char* labels[] = {"flip horizontal", "flip vertical", "rotate 90 right", "rotate 90 left",
                            "rotate 180"};
    for (int bits : {24, 8, 32}) {
      // The yardsticks are looked up under turn:0 alone and serve all five turns of the same
      // depth, since a plain copy does not depend on the turn.
      const std::string args = Format("/bits:%d/turn:0", bits);
      const auto copy = Seconds("BM_TurnYardstick" + args);
      const auto fresh = Seconds("BM_TurnFreshYardstick" + args);
      for (int turn = 0; turn < 5; ++turn) {
        const auto ours = Seconds(Format("BM_TurnPicture/bits:%d/turn:%d", bits, turn));
        const auto into = Seconds(Format("BM_TurnIntoPicture/bits:%d/turn:%d", bits, turn));
        // Only this ratio is judged. Those against the fresh copy and for the turn into an
        // existing picture are printed to show how much of the time goes to new memory.
        const auto ratio = Ratio(ours, copy);
        Line(Format("  %-22s %5d %10s %10s %10s %7s %7s %10s %7s  %s", labels[turn], bits,
                    Time(copy).c_str(), Time(fresh).c_str(), Time(ours).c_str(),
                    Number(ratio).c_str(), Number(Ratio(ours, fresh)).c_str(), Time(into).c_str(),
                    Number(Ratio(into, copy)).c_str(), Met(ratio, kTurnToMemcpyTarget)));
      }
    }
    Line("");
  }

  void Photograph() {
    Line(
        Format("The %d x %d photograph against the large picture at the same zoom; target: at "
               "most %.1f times;",
               kPhotoWidth, kPhotoHeight, kPhotoTarget));
    // The photograph gets an allowance from its own dimensions, not the large picture's.
    const double photoMiB = static_cast<double>(RowStride(kPhotoWidth, 24)) * kPhotoHeight / kMiB;
    Line(Format("its memory above the small picture's at most its %.1f MiB plus %.0f MiB", photoMiB,
                kMemorySlackMiB));
    Line(Format("  %-38s %4s %10s %10s %7s", "case", "zoom", "large", "photo", "ratio"));
    // For times the large picture is the reference, so the ratio is photograph over large. The
    // memory rows further down are measured against the small picture, which is why the column
    // headed "large" holds small figures there.
    for (const auto& [label, function] : {std::pair{"brush move", "BM_BrushMove"},
                                          std::pair{"undo of a brush stroke", "BM_Undo"}}) {
      for (int zoom : {1, 4}) {
        const std::string args = Format("/zoom:%d", zoom);
        const auto large = Seconds(std::string(function) + "/" + Large() + args);
        const auto photo = Seconds(std::string(function) + "/" + Photo() + args);
        const auto ratio = Ratio(photo, large);
        Line(Format("  %-38s %4d %10s %10s %7s  %s", label, zoom, Time(large).c_str(),
                    Time(photo).c_str(), Number(ratio).c_str(), Met(ratio, kPhotoTarget)));
      }
    }
    for (int zoom : {1, 4}) {
      for (const char* counter : {"opened_MiB", "strokes_MiB", "peak_MiB"}) {
        const std::string args = Format("/zoom:%d", zoom);
        const auto small = Counter("BM_Memory/" + Small() + args, counter);
        const auto photo = Counter("BM_Memory/" + Photo() + args, counter);
        std::optional<double> above;
        // Both figures must be there; a difference from one alone would look like a real amount of
        // memory.
        if (small && photo) above = *photo - *small;
        Line(Format("  memory, %-29s %4d %10s %10s %7s  %s", counter, zoom,
                    Number(small, "%.1f").c_str(), Number(photo, "%.1f").c_str(),
                    Number(above, "%+.1f").c_str(), Met(above, photoMiB + kMemorySlackMiB)));
      }
    }
    Line("");
  }

  void Clipboard() {
    const std::string large = "/" + Large();
    Line(
        Format("The clipboard on the large picture; target: copy and paste each at most %.0f "
               "copies of the picture's bytes",
               kClipboardMemcpys));
    Line("plus the PNG encoding or decoding Qt does for another program (ratio at most 1)");
    Line(Format("  %-24s %10s %10s %10s %7s", "case", "Brivo", "memcpy", "PNG", "ratio"));
    // Looked up once and used by both rows; without it neither copy nor paste gets a verdict.
    const auto copy = Seconds("BM_PictureMemcpy" + large);
    const auto row = [&](const char* label, std::optional<double> ours, std::optional<double> png) {
      std::optional<double> allowed;
      // The whole allowance in seconds. With a memcpy of 10 ms and an encode of 200 ms it is 3 *
      // 10 + 200 = 230 ms, so a copy that took 184 ms has a ratio of 0.80 and meets the limit of
      // 1.
      if (copy && png) allowed = kClipboardMemcpys * *copy + *png;
      const auto ratio = Ratio(ours, allowed);
      Line(Format("  %-24s %10s %10s %10s %7s  %s", label, Time(ours).c_str(), Time(copy).c_str(),
                  Time(png).c_str(), Number(ratio).c_str(), Met(ratio, 1.0)));
    };
    row("copy / 3 memcpy + encode", Seconds("BM_CopySelection" + large),
        Seconds("BM_ClipboardPngEncode" + large));
    row("paste / 3 memcpy + decode", Seconds("BM_PasteImage" + large),
        Seconds("BM_ClipboardPngDecode" + large));
    Line("");
  }

  // Every zoom level: the step to it from the level below, the first stroke
  // after it, and the memory there, large against small; then the fit.
  void Levels() {
    const double pictureMiB = static_cast<double>(RowStride(kLargeWidth, 24)) * kLargeHeight / kMiB;
    const double allowed = pictureMiB + kMemorySlackMiB;
    Line(
        Format("Every zoom level, large picture against small; targets: steps and first strokes "
               "at most %.1f times,",
               kGestureTarget));
    Line(Format("memory above the small one's at most %.1f MiB after 20 strokes and at the peak",
                allowed));
    Line("beside them, up to 100 %, the step on a picture that fills the window at both levels,");
    Line(
        "as the large one does (\"fills\"), against the large one's: a step's cost for what is "
        "seen");
    Line(Format("  %6s %10s %10s %6s %10s %10s %6s %8s %8s %10s %6s", "zoom", "step", "large",
                "ratio", "stroke", "large", "ratio", "strokes", "peak", "fills", "ratio"));
    const auto levels = ZoomLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // The index in ZoomLevels() is the case's argument, as PicturesAtLevels registers it.
      // Results are therefore tied to the order of that list, not to the zoom's value.
      const std::string args = Format("/level:%d", static_cast<int>(i));
      const auto step = [&](const char* f, bool large) {
        return Seconds(std::string(f) + "/" + (large ? Large() : Small()) + args);
      };
      // Large minus small at the same level, or nothing if either is missing.
      const auto memory = [&](const char* counter) {
        const auto small = Counter("BM_MemoryAtLevel/" + Small() + args, counter);
        const auto large = Counter("BM_MemoryAtLevel/" + Large() + args, counter);
        return small && large ? std::optional<double>(*large - *small) : std::nullopt;
      };
      // In these pairs 0 is the small picture and 1 the large one; for the memory pair below, 0 is
      // after the strokes and 1 at the peak.
      const auto s0 = step("BM_LevelChange", false), s1 = step("BM_LevelChange", true);
      const auto f0 = step("BM_LevelFirstStroke", false), f1 = step("BM_LevelFirstStroke", true);
      const auto r0 = Ratio(s1, s0), r1 = Ratio(f1, f0);
      const auto m0 = memory("strokes_MiB"), m1 = memory("peak_MiB");
      // One verdict for four figures, each of which must be there and within its limit. A level
      // with a figure missing therefore reads NOT MET, with a dash in the column that lacks it.
      const bool met = r0 && r1 && m0 && m1 && *r0 <= kGestureTarget && *r1 <= kGestureTarget &&
                       *m0 <= allowed && *m1 <= allowed;
      std::optional<double> filled, perSeen;
      // The same bound as in FillingPicturesUpToFullSize, so no result is asked for at levels
      // where no such case was registered.
      if (levels[i].PerMille() <= 1000) {
        // The size must come from the same function that registered the case, since it is part of
        // the result's name.
        const Size fills = FillingPicture(levels[i]);
        filled = Seconds("BM_LevelChange/" + Picture(fills.cx, fills.cy) + args);
        // Large over filling, for information only. Near 1, the step's cost follows what is on the
        // screen; well above 1, it grows with the picture.
        perSeen = Ratio(s1, filled);
      }
      // Per mille over 10.0 keeps one decimal, so 667 prints as 66.7%.
      Line(Format("  %5.1f%% %10s %10s %6s %10s %10s %6s %8s %8s %10s %6s  %s",
                  levels[i].PerMille() / 10.0, Time(s0).c_str(), Time(s1).c_str(),
                  Number(r0).c_str(), Time(f0).c_str(), Time(f1).c_str(), Number(r1).c_str(),
                  Number(m0, "%+.1f").c_str(), Number(m1, "%+.1f").c_str(), Time(filled).c_str(),
                  Number(perSeen).c_str(), met ? "met" : "NOT MET"));
    }
    // These two cases are looked up by picture size alone, with no zoom or level in their names.
    const auto fit = Seconds("BM_FitToWindow/" + Large());
    const auto actual = Seconds("BM_ActualSize/" + Large());
    const auto ratio = Ratio(fit, actual);
    Line(Format("  fit to window %s against 100 %% %s: %s (target %.1f)  %s", Time(fit).c_str(),
                Time(actual).c_str(), Number(ratio).c_str(), kFitToActualTarget,
                Met(ratio, kFitToActualTarget)));
    Line("");
  }

  void Memory() {
    const double pictureMiB = static_cast<double>(RowStride(kLargeWidth, 24)) * kLargeHeight / kMiB;
    // The same allowance at both zooms, so memory that grew with the zoomed size of the picture
    // would show up as a miss at zoom 4.
    const double allowed = pictureMiB + kMemorySlackMiB;
    Line(
        Format("Resident memory of the large picture above the small one's, MiB; target: at most "
               "the picture's %.1f MiB",
               pictureMiB));
    Line(Format("plus %.0f MiB = %.1f MiB, at every zoom, steady and peak", kMemorySlackMiB,
                allowed));
    Line(Format("  %-38s %4s %10s %10s %7s", "figure", "zoom", "small", "large", "above"));
    struct Row {
      const char* label;
      const char* counter;
    };
    // The counter names are those the memory case reports; a misspelt one is simply not found and
    // prints as a dash.
    const Row rows[] = {
        {"after open and zoom change", "opened_MiB"},
        {"after 20 strokes", "strokes_MiB"},
        {"peak", "peak_MiB"},
    };
    for (int zoom : {1, 4}) {
      for (const Row& row : rows) {
        const std::string args = Format("/zoom:%d", zoom);
        const auto small = Counter("BM_Memory/" + Small() + args, row.counter);
        const auto large = Counter("BM_Memory/" + Large() + args, row.counter);
        // Subtracting the small picture's figure at the same zoom cancels what both runs share,
        // such as the program and its window.
        std::optional<double> above;
        if (small && large) above = *large - *small;
        Line(Format("  %-38s %4d %10s %10s %7s  %s", row.label, zoom, Number(small, "%.1f").c_str(),
                    Number(large, "%.1f").c_str(), Number(above, "%+.1f").c_str(),
                    Met(above, allowed)));
      }
    }
    Line("");
  }

 private:
  // Sections look results up through this and Counter, not in results_ directly, so that a missing
  // one is noted in complete_ as well as shown.
  std::optional<double> Seconds(const std::string& name) {
    const auto s = results_.Seconds(name);
    if (!s) complete_ = false;
    return s;
  }
  std::optional<double> Counter(const std::string& name, const std::string& counter) {
    const auto v = results_.Counter(name, counter);
    if (!v) complete_ = false;
    return v;
  }
  void Line(const std::string& text) { out_ << text << '\n'; }

  const ResultsReporter& results_;
  std::ostream& out_;
  bool complete_ = true;
};

}  // namespace

// The calls set the order of the tables in the output. Complete() has to be read after the last of
// them, because each may still find a result missing.
bool PrintRatioTables(const ResultsReporter& results, std::ostream& out) {
  out << '\n';
  Tables tables(results, out);
  tables.Gestures();
  tables.Files();
  tables.PictureFiles();
  tables.Fills();
  tables.TextKeystrokes();
  tables.History();
  tables.Turns();
  tables.Clipboard();
  tables.Recovery();
  tables.Memory();
  tables.Photograph();
  tables.Levels();
  // Pushes the tables out now, so they are not held in the stream's buffer when the caller goes on
  // to act on the result.
  out.flush();
  return tables.Complete();
}

}  // namespace brivo::bench
