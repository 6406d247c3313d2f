// The picture's history on its own: edits recorded in the store's bytes,
// Undo and Redo exact at every depth and layout, the saved state, the
// memory budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "picture/Picture.h"
#include "picture/PictureTiles.h"
#include "platform/AllocationGuard.h"

namespace brivo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<DibStore> RandomStore(int w, int h, int bits, bool topDown, std::mt19937& rng) {
  BitmapInfo info = NewPictureHeader(w, h, bits);
  const int entries = bits <= 8 ? 1 << bits : 0;
  for (int i = 0; i < entries; ++i)
    info.bmiColors[i] = {static_cast<std::uint8_t>(i * 7), 0, static_cast<std::uint8_t>(i), 0};
  BitmapLayout layout;
  layout.topDown = topDown;
  UserText why;
  auto store = DibStore::Create(info, entries, &why, layout);
  if (!store) return nullptr;
  for (std::size_t i = 0; i < store->BitsSize(); ++i)
    store->Bits()[i] = static_cast<std::uint8_t>(rng());
  return store;
}

Bytes BytesOf(const Picture& p) {
  return {p.Store()->Bits(), p.Store()->Bits() + p.Store()->BitsSize()};
}

// One edit of `spots` pixels, each of whose first byte changes.
Rect Scribble(Picture& p, int spots, std::mt19937& rng, const QString& name = "scribble") {
  DibStore& s = *p.Store();
  const int bits = s.Header().biBitCount;
  p.BeginChange();
  Rect changed;
  for (int i = 0; i < spots; ++i) {
    const int x = static_cast<int>(rng() % static_cast<unsigned>(s.Width()));
    const int y = static_cast<int>(rng() % static_cast<unsigned>(s.Height()));
    p.WillChange(Rect::FromSize(x, y, 1, 1));
    s.RowBits(y)[static_cast<std::size_t>(x) * bits / 8] ^=
        static_cast<std::uint8_t>(1 + rng() % 255);
    changed = changed.United(Rect::FromSize(x, y, 1, 1));
  }
  const Rect area = p.EndChange(name, {}, {});
  EXPECT_EQ(area.United(changed), area) << "the edit covers every pixel changed";
  return area;
}

struct DepthCase {
  int bits;
  int width;
  int height;
  bool topDown;
};

TEST(PictureHistory, UndoAndRedoGiveBackTheExactBytesAtEveryDepthAndLayout) {
  std::mt19937 rng(17);
  for (const DepthCase c :
       {DepthCase{1, 257, 3, false}, DepthCase{2, 130, 129, true}, DepthCase{4, 1, 200, false},
        DepthCase{8, 257, 129, false}, DepthCase{8, 130, 5, true}, DepthCase{16, 129, 130, false},
        DepthCase{24, 257, 129, true}, DepthCase{24, 3, 3, false},
        DepthCase{32, 130, 131, false}}) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.width << " x " << c.height
                                      << (c.topDown ? " top-down" : ""));
    Picture p;
    p.Reset(RandomStore(c.width, c.height, c.bits, c.topDown, rng));
    ASSERT_NE(p.Store(), nullptr);
    std::vector<Bytes> states{BytesOf(p)};
    for (int e = 0; e < 5; ++e) {
      Scribble(p, 1 + e * 7, rng);
      states.push_back(BytesOf(p));
    }
    ASSERT_EQ(p.Edits().Count(), 5u);
    for (int e = 4; e >= 0; --e) {
      ASSERT_NE(p.Undo(), nullptr);
      ASSERT_EQ(BytesOf(p), states[static_cast<std::size_t>(e)]) << "undo to state " << e;
    }
    EXPECT_EQ(p.Undo(), nullptr);
    for (int e = 1; e <= 5; ++e) {
      ASSERT_NE(p.Redo(), nullptr);
      ASSERT_EQ(BytesOf(p), states[static_cast<std::size_t>(e)]) << "redo to state " << e;
    }
    EXPECT_EQ(p.Redo(), nullptr);
  }
}

// Every byte of the store, the rows' padding included, lies in one tile.
TEST(PictureHistory, TheTilesCoverEveryByteOnce) {
  std::mt19937 rng(3);
  for (int bits : {1, 4, 24}) {
    auto store = RandomStore(300, 140, bits, false, rng);
    const PictureTiles tiles(*store);
    std::size_t total = 0;
    for (int i = 0; i < tiles.Count(); ++i) total += tiles.TileBytes(i);
    EXPECT_EQ(total, store->BitsSize()) << bits;
    // XORing a tile's own bytes into it clears exactly that tile, its rows'
    // padding included, and nothing else.
    const int last = tiles.Count() - 1;
    const Rect r = tiles.TileRect(last);
    auto copy = RandomStore(300, 140, bits, false, rng);
    std::copy_n(store->Bits(), store->BitsSize(), copy->Bits());
    Bytes own(tiles.TileBytes(last));
    tiles.CopyOut(*store, last, own.data());
    tiles.XorInto(*store, last, own.data());
    const std::size_t first = static_cast<std::size_t>(r.left) * bits / 8;
    for (int y = 0; y < store->Height(); ++y)
      for (std::size_t i = 0; i < static_cast<std::size_t>(store->Stride()); ++i) {
        const bool inside = y >= r.top && i >= first;
        ASSERT_EQ(store->RowBits(y)[i], inside ? 0 : copy->RowBits(y)[i]) << y << " " << i;
      }
  }
}

TEST(PictureHistory, AChangeThatLeavesEveryByteRecordsNothing) {
  std::mt19937 rng(5);
  Picture p;
  p.Reset(RandomStore(200, 200, 24, false, rng));
  p.BeginChange();
  p.WillChange({0, 0, 200, 200});
  std::uint8_t* b = p.Store()->RowBits(150);
  b[10] ^= 0x55;
  EXPECT_TRUE(p.IsModified()) << "touched while under way";
  b[10] ^= 0x55;
  EXPECT_TRUE(p.EndChange("same", {}, {}).IsEmpty());
  EXPECT_EQ(p.Edits().Count(), 0u);
  EXPECT_FALSE(p.IsModified());
}

TEST(PictureHistory, ANewEditAfterUndoDropsWhatCouldBeRedone) {
  std::mt19937 rng(7);
  Picture p;
  p.Reset(RandomStore(150, 100, 8, false, rng));
  Scribble(p, 5, rng, "one");
  Scribble(p, 5, rng, "two");
  p.Undo();
  ASSERT_TRUE(p.Edits().CanRedo());
  EXPECT_EQ(p.Edits().NextRedo()->name, "two");
  const Bytes before = BytesOf(p);
  Scribble(p, 5, rng, "three");
  EXPECT_FALSE(p.Edits().CanRedo());
  EXPECT_EQ(p.Edits().Count(), 2u);
  EXPECT_EQ(p.Edits().NextUndo()->name, "three");
  p.Undo();
  EXPECT_EQ(BytesOf(p), before);
}

TEST(PictureHistory, TheSavedStateIsFoundAgainByUndoAndRedo) {
  std::mt19937 rng(9);
  Picture p;
  p.Reset(RandomStore(64, 64, 24, false, rng));
  EXPECT_FALSE(p.IsModified()) << "as opened";
  Scribble(p, 3, rng);
  EXPECT_TRUE(p.IsModified());
  p.MarkSaved();
  Scribble(p, 3, rng);
  const std::vector<bool> modified = {p.IsModified(), (p.Undo(), p.IsModified()),
                                      (p.Undo(), p.IsModified()), (p.Redo(), p.IsModified()),
                                      (p.Redo(), p.IsModified())};
  EXPECT_EQ(modified, (std::vector<bool>{true, false, true, false, true}));
  // The saved state dropped with the edits that led back to it.
  p.Undo();
  p.Undo();
  Scribble(p, 3, rng);
  EXPECT_TRUE(p.IsModified());
  p.Undo();
  EXPECT_TRUE(p.IsModified()) << "the state opened is not the one saved";
}

TEST(PictureHistory, AWholePictureEditKeepsTheStoreItReplaced) {
  std::mt19937 rng(11);
  Picture p;
  p.Reset(RandomStore(50, 40, 8, false, rng));
  const DibStore* old = p.Store();
  const Bytes oldBytes = BytesOf(p);
  auto made = RandomStore(70, 20, 8, false, rng);
  const DibStore* replacement = made.get();
  p.Replace(std::move(made), "resize", {2, {}}, {2, {}});
  EXPECT_EQ(p.Store(), replacement);
  EXPECT_EQ(p.Edits().NextUndo()->area, (Rect{0, 0, 70, 20}));
  const Edit* undone = p.Undo();
  ASSERT_NE(undone, nullptr);
  EXPECT_TRUE(undone->ReplacesStore());
  EXPECT_EQ(p.Store(), old) << "moved back, not copied";
  EXPECT_EQ(BytesOf(p), oldBytes);
  EXPECT_EQ(undone->area, (Rect{0, 0, 50, 40}));
  p.Redo();
  EXPECT_EQ(p.Store(), replacement);
  // The budget counts the store the history holds, whichever it is.
  EXPECT_GE(p.Edits().Bytes(), old->BitsSize());
}

TEST(PictureHistory, TheBudgetGivesUpTheOldestEditsAndKeepsTheNewestWhateverItsSize) {
  std::mt19937 rng(13);
  Picture p;
  p.Reset(RandomStore(512, 512, 24, false, rng));
  Scribble(p, 40, rng);
  const std::size_t one = p.Edits().Bytes();
  p.Edits().SetBudget(3 * one);
  std::vector<Bytes> states{BytesOf(p)};
  for (int e = 0; e < 6; ++e) {
    Scribble(p, 40, rng);
    states.push_back(BytesOf(p));
  }
  EXPECT_LE(p.Edits().Bytes(), 3 * one);
  const std::size_t kept = p.Edits().Count();
  EXPECT_GE(kept, 2u);
  EXPECT_LT(kept, 7u);
  // The newest edits are the ones kept, and undo exactly.
  for (std::size_t e = 0; e < kept; ++e) {
    ASSERT_NE(p.Undo(), nullptr);
    EXPECT_EQ(BytesOf(p), states[states.size() - 2 - e]);
  }
  EXPECT_EQ(p.Undo(), nullptr);
  EXPECT_TRUE(p.IsModified()) << "the state opened was given up";
  // An edit larger than the whole budget: the only one kept, undone once.
  while (p.Redo()) {
  }
  const Bytes before = BytesOf(p);
  p.BeginChange();
  p.WillChange({0, 0, 512, 512});
  // Noise, which packs to no less than itself.
  for (std::size_t i = 0; i < p.Store()->BitsSize(); ++i)
    p.Store()->Bits()[i] ^= static_cast<std::uint8_t>(1 + rng() % 255);
  p.EndChange("all", {}, {});
  EXPECT_GT(p.Edits().Bytes(), 3 * one);
  EXPECT_EQ(p.Edits().Count(), 1u);
  ASSERT_NE(p.Undo(), nullptr);
  EXPECT_EQ(BytesOf(p), before);
  EXPECT_EQ(p.Undo(), nullptr);
}

TEST(PictureHistory, ANewPictureLeavesTheOldOneAndItsHistoryToTheWorker) {
  std::mt19937 rng(5);
  Picture p;
  p.Reset(RandomStore(300, 200, 24, false, rng));
  Scribble(p, 20, rng);
  auto store = RandomStore(40, 30, 8, true, rng);
  ASSERT_NE(store, nullptr);
  const Bytes next(store->Bits(), store->Bits() + store->BitsSize());
  // The worker is held inside a destructor: Reset must come back all the
  // same, with the new picture in place, and nothing freed yet.
  std::promise<void> open;
  struct Held {
    std::shared_future<void> gate;
    ~Held() {
      if (gate.valid()) gate.wait();
    }
  };
  auto held = std::make_unique<Held>();
  held->gate = open.get_future().share();
  p.Releases().Release(std::move(held));
  p.Reset(std::move(store));
  EXPECT_EQ(BytesOf(p), next);
  EXPECT_EQ(p.Edits().Count(), 0u);
  EXPECT_FALSE(p.IsModified());
  EXPECT_EQ(p.Releases().Released(), 0u);
  open.set_value();
  p.Releases().WaitUntilIdle();
  EXPECT_EQ(p.Releases().Released(), 3u) << "the gate, the old store and its edits";
}

// Out of memory: Undo, Redo and a whole picture edit either happen whole
// or leave the picture's bytes, its store and its place in the history as
// they were; the history gives up its oldest edits first, never the one to
// apply.
TEST(PictureHistory, StepsAndReplacementsOutOfMemoryHappenWholeOrNotAtAll) {
  struct Guard {
    ~Guard() { AllocationGuard::FailAt(0); }
  } disarm;
  std::mt19937 rng(17);
  Picture p;
  p.Reset(RandomStore(300, 200, 24, false, rng));
  std::vector<Bytes> states{BytesOf(p)};
  for (int e = 0; e < 3; ++e) {
    Scribble(p, 30, rng);
    states.push_back(BytesOf(p));
  }
  // Twice: refused, after the two oldest went to make room.
  AllocationGuard::FailAt(1, 2);
  EXPECT_THROW(p.Undo(), std::bad_alloc);
  AllocationGuard::FailAt(0);
  EXPECT_EQ(BytesOf(p), states[3]);
  ASSERT_EQ(p.Edits().Position(), 1u);
  EXPECT_EQ(p.Edits().NextUndo()->name, "scribble");
  // Once: the room made is enough.
  Scribble(p, 30, rng, "second");
  states.push_back(BytesOf(p));
  AllocationGuard::FailAt(1, 1);
  ASSERT_NE(p.Undo(), nullptr);
  AllocationGuard::FailAt(0);
  EXPECT_EQ(BytesOf(p), states[3]);
  EXPECT_EQ(p.Edits().Position(), 0u);
  ASSERT_NE(p.Redo(), nullptr);
  EXPECT_EQ(BytesOf(p), states[4]);

  // A whole picture edit refused keeps the store; once, it is recorded.
  const DibStore* old = p.Store();
  auto replacement = RandomStore(40, 30, 8, false, rng);
  AllocationGuard::FailAt(1, 2);
  EXPECT_THROW(p.Replace(std::move(replacement), "resize", {}, {}), std::bad_alloc);
  AllocationGuard::FailAt(0);
  EXPECT_EQ(p.Store(), old);
  EXPECT_EQ(BytesOf(p), states[4]);
  EXPECT_FALSE(p.Edits().CanUndo()) << "the oldest edit was given up";
  Scribble(p, 30, rng);
  const Bytes scribbled = BytesOf(p);
  replacement = RandomStore(40, 30, 8, false, rng);
  AllocationGuard::FailAt(1, 1);
  p.Replace(std::move(replacement), "resize", {}, {});
  AllocationGuard::FailAt(0);
  EXPECT_EQ(p.Store()->Width(), 40);
  ASSERT_NE(p.Undo(), nullptr);
  EXPECT_EQ(p.Store(), old);
  EXPECT_EQ(BytesOf(p), scribbled);
}

// An apply that throws leaves the history where it was, either way.
TEST(PictureHistory, AStepWhoseApplyThrowsDoesNotMove) {
  History h;
  for (int e = 0; e < 2; ++e) h.Record(std::make_unique<Edit>());
  const History::Apply failing = [](Edit&) { throw std::bad_alloc(); };
  EXPECT_THROW(h.StepBack(failing), std::bad_alloc);
  EXPECT_EQ(h.Position(), 2u);
  ASSERT_NE(h.StepBack([](Edit&) {}), nullptr);
  EXPECT_THROW(h.StepForward(failing), std::bad_alloc);
  EXPECT_EQ(h.Position(), 1u);
}

}  // namespace
}  // namespace brivo::testing
