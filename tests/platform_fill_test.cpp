#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/FloodFill.h"
#include "platform/PixelValue.h"
#include "platform/UserText.h"

namespace brivo {
namespace {

constexpr ColorRef kRed = Rgb(255, 0, 0);

// A depth, the colour a fill writes there and the stored value that gives.
struct Depth {
  int bits;
  ColorRef fillColor;
  std::uint32_t fillValue;
};
constexpr Depth kDepths[] = {
    {1, kBlack, 0},     {2, kRed, 2},         {4, kRed, 2},         {8, kRed, 2},
    {16, kRed, 0x7c00}, {24, kRed, 0xff0000}, {32, kRed, 0xff0000},
};

std::unique_ptr<DibStore> MakeStore(int bits, int w, int h, bool topDown = false,
                                    const std::vector<ColorRef>& table = {kBlack, kWhite, kRed,
                                                                          Rgb(0, 0, 255)}) {
  BitmapInfo info = NewPictureHeader(w, h, bits);
  const int entries = bits == 1 ? 2 : bits <= 8 ? static_cast<int>(table.size()) : 0;
  for (int i = 0; i < entries; ++i) {
    const ColorRef c = table[static_cast<std::size_t>(i)];
    info.bmiColors[i] = {static_cast<std::uint8_t>(BlueOf(c)),
                         static_cast<std::uint8_t>(GreenOf(c)), static_cast<std::uint8_t>(RedOf(c)),
                         0};
  }
  info.bmiHeader.biClrUsed = static_cast<std::uint32_t>(entries);
  UserText error;
  BitmapLayout layout;
  layout.topDown = topDown;
  auto store = DibStore::Create(info, entries, &error, layout);
  if (!store) ADD_FAILURE() << bits << " bits refused: " << error.English();
  return store;
}

// '#' a wall (black), the rest white: '@' the click, 'o' what the fill
// reaches, 'x' of the clicked colour but out of its reach.
struct Shape {
  const char* name;
  std::vector<std::string> rows;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes = {
      {"a ring round a walled island holding the clicked colour",
       {"@oooooo", "o#####o", "o#xxx#o", "o#x#x#o", "o#xxx#o", "o#####o", "ooooooo"}},
      {"a diagonal gap between two areas", {"@o#xxx", "o#xxxx", "#xxxxx", "xxxxxx"}},
      {"an area along all four edges", {"o@oooo", "o####o", "o#xx#o", "o####o", "oooooo"}},
      {"one pixel with neighbours of its colour only diagonally", {"x#x", "#@#", "x#x"}},
      {"the whole picture",
       {std::string(37, 'o'), std::string(36, 'o') + "@", std::string(37, 'o')}},
      {"a serpentine turning back on itself",
       {"ooooooooo", "########o", "ooooooooo", "o########", "@oooooooo"}},
      {"a comb whose teeth run back past the clicked span",
       {"o#o#o#o#x", "o#o#o#o#x", "ooooooo#x", "o###@###x", "oo#######"}},
      {"the same comb turned round",
       {"x#o#o#o#o", "x#o#o#o#o", "x#ooooooo", "x###@###o", "#######oo"}},
  };
  // Rows wider than the stretches compared at once.
  std::string wide(150, 'o');
  wide[140] = '#';
  for (int i = 141; i < 150; ++i) wide[static_cast<std::size_t>(i)] = 'x';
  std::string wideWall(150, '#');
  wideWall[3] = 'o';
  std::string wideSeed = wide;
  wideSeed[70] = '@';
  shapes.push_back({"rows longer than the compared stretches", {wide, wideWall, wideSeed}});
  return shapes;
}

bool Filled(char c) {
  return c == 'o' || c == '@';
}

// Fills `shape` at `depth` and checks every byte against the picture the
// shape describes, the bounds returned and the spans announced.
void CheckShape(const Shape& shape, const Depth& depth, bool topDown) {
  SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(depth.bits) + " bits" +
               (topDown ? ", top-down" : ""));
  const int w = static_cast<int>(shape.rows[0].size());
  const int h = static_cast<int>(shape.rows.size());
  auto store = MakeStore(depth.bits, w, h, topDown);
  auto expected = MakeStore(depth.bits, w, h, topDown);
  ASSERT_TRUE(store && expected);
  Point seed;
  Rect bounds;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char c = shape.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const ColorRef before = c == '#' ? kBlack : kWhite;
      store->SetPixelAt(x, y, before);
      expected->SetPixelAt(x, y, before);
      if (Filled(c)) {
        StorePixelValue(expected->RowBits(y), x, depth.bits, depth.fillValue);
        bounds = bounds.United({x, y, x + 1, y + 1});
      }
      if (c == '@') seed = {x, y};
    }
  }
  std::vector<int> announced(static_cast<std::size_t>(w * h));
  const Rect changed = FloodFill(*store, seed, depth.fillColor, [&](const Rect& r) {
    ASSERT_EQ(r.Height(), 1);
    for (int x = r.left; x < r.right; ++x) {
      // Announced before the write: the pixel still holds its old value.
      EXPECT_NE(store->ValueAt(x, r.top), depth.fillValue) << x << "," << r.top;
      ++announced[static_cast<std::size_t>(r.top * w + x)];
    }
  });
  EXPECT_EQ(changed, bounds);
  ASSERT_EQ(store->BitsSize(), expected->BitsSize());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char c = shape.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      EXPECT_EQ(store->ValueAt(x, y), expected->ValueAt(x, y)) << "pixel " << x << "," << y;
      EXPECT_EQ(announced[static_cast<std::size_t>(y * w + x)], Filled(c) ? 1 : 0)
          << "pixel " << x << "," << y;
    }
  }
  // Row padding and the bits of neighbouring pixels included.
  EXPECT_EQ(std::vector<std::uint8_t>(store->Bits(), store->Bits() + store->BitsSize()),
            std::vector<std::uint8_t>(expected->Bits(), expected->Bits() + expected->BitsSize()));
}

TEST(FloodFill, FillsExactlyTheFourConnectedAreaAtEveryDepth) {
  for (const Shape& shape : Shapes())
    for (const Depth& depth : kDepths)
      for (bool topDown : {false, true}) CheckShape(shape, depth, topDown);
}

TEST(FloodFill, TakesTheColourAsDrawingDoesAndChangesNothingWhenItIsThere) {
  // On an indexed picture a colour outside the table becomes the entry a
  // drawn pixel would get.
  auto store = MakeStore(8, 5, 3);
  auto drawn = MakeStore(8, 5, 3);
  const ColorRef reddish = Rgb(200, 30, 20);
  drawn->SetPixelAt(0, 0, reddish);
  EXPECT_EQ(FloodFill(*store, {2, 1}, reddish), (Rect{0, 0, 5, 3}));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(store->ValueAt(x, y), drawn->ValueAt(0, 0));

  // The clicked pixel already shows the colour: nothing is written, not
  // even the table's first entry of that colour, and nothing is announced.
  auto twice = MakeStore(8, 4, 2, false, {kBlack, kWhite, kRed, kRed});
  std::fill(twice->Bits(), twice->Bits() + twice->BitsSize(), std::uint8_t{3});
  EXPECT_EQ(twice->ValueWritten(0, kRed), 2u) << "red's first entry";
  for (DibStore* s : {store.get(), twice.get()}) {
    const ColorRef colour = s->PixelAt(1, 1);
    const std::vector<std::uint8_t> before(s->Bits(), s->Bits() + s->BitsSize());
    int calls = 0;
    EXPECT_TRUE(FloodFill(*s, {1, 1}, colour, [&](const Rect&) { ++calls; }).IsEmpty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(s->Bits(), s->Bits() + s->BitsSize()), before);
  }
  // Off the picture there is nothing to fill.
  for (Point p : {Point{-1, 0}, Point{0, -1}, Point{5, 0}, Point{0, 3}})
    EXPECT_TRUE(FloodFill(*store, p, kBlack).IsEmpty()) << p.x << "," << p.y;
}

// Runs `work` on a thread of a small stack: a fill that recursed per pixel
// or per span would overflow it.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 512 * 1024);
  pthread_t thread;
  auto* job = new std::function<void()>(work);
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  auto* f = static_cast<std::function<void()>*>(arg);
                  (*f)();
                  delete f;
                  return nullptr;
                },
                job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(FloodFill, SixteenMebipixelAreasFillOnASmallStack) {
  constexpr int kSide = 4096;
  auto plain = MakeStore(8, kSide, kSide);
  auto maze = MakeStore(8, kSide, kSide);
  ASSERT_TRUE(plain && maze);
  // A corridor winding through every other row, open at alternate ends.
  for (int y = 1; y < kSide; y += 2) {
    std::uint8_t* row = maze->RowBits(y);
    std::fill(row, row + kSide, std::uint8_t{3});
    row[(y / 2) % 2 == 0 ? kSide - 1 : 0] = 0;
  }
  Rect plainChanged, mazeChanged;
  OnSmallStack([&] {
    plainChanged = FloodFill(*plain, {kSide / 2, kSide / 2}, kRed);
    mazeChanged = FloodFill(*maze, {0, 0}, kRed);
  });
  EXPECT_EQ(plainChanged, (Rect{0, 0, kSide, kSide}));
  EXPECT_EQ(mazeChanged, (Rect{0, 0, kSide, kSide}));
  for (int y = 0; y < kSide; y += 97) {
    for (int x = 0; x < kSide; x += 89) {
      ASSERT_EQ(plain->ValueAt(x, y), 2u) << x << "," << y;
      const bool corridor = y % 2 == 0 || x == ((y / 2) % 2 == 0 ? kSide - 1 : 0);
      ASSERT_EQ(maze->ValueAt(x, y), corridor ? 2u : 3u) << x << "," << y;
    }
  }
  EXPECT_EQ(maze->ValueAt(kSide - 1, kSide - 1), 3u);
  EXPECT_EQ(maze->ValueAt(0, kSide - 2), 2u);
}

}  // namespace
}  // namespace brivo
