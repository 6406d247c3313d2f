/*
 * Checks two small platform helpers: WebAddress, which turns text into a URL only for http and
 * https addresses with a host, and DrawTextOpaque, which fills a box and draws clipped text in it.
 * The address cases run as one parameterized test; the drawing tests colour a surface first and
 * then look at its pixels for changes inside and outside the box.
 */
#include <gtest/gtest.h>

#include <QFont>

#include "TestPictures.h"
#include "platform/TextDraw.h"
#include "platform/WebAddress.h"

namespace brivo::testing {
namespace {

// `web` says whether WebAddress has to return a value for `text`.
struct AddressCase {
  const char* text;
  bool web;
};

class WebAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, OnlyHttpAndHttpsWithAHostPass) {
  const AddressCase& c = GetParam();
  const auto url = WebAddress(QString::fromUtf8(c.text));
  EXPECT_EQ(url.has_value(), c.web) << c.text;
  // Refused texts give no value, so the host is looked at only when there is one.
  if (url) {
    EXPECT_FALSE(url->host().isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddresses,
    ::testing::Values(AddressCase{"http://www.example.com/about", true},
                      AddressCase{"https://www.example.com/about", true},
                      AddressCase{"HTTPS://www.example.com/", true},
                      AddressCase{"  http://www.example.com/about  ", true}, AddressCase{"", false},
                      AddressCase{"www.example.com/about", false}, AddressCase{"http:", false},
                      AddressCase{"http://", false}, AddressCase{"http:/about", false},
                      AddressCase{"see http://www.example.com/about", false},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"/usr/bin/xterm", false},
                      AddressCase{"ftp://www.example.com/", false},
                      AddressCase{"http://www.example.com/a b", false}));

TEST(TextDraw, FillsTheBoxDrawsTheTextInsideAndNothingOutside) {
  auto s = Surface::Create(80, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) s->SetPixelAt(x, y, Rgb(1, 2, 3));
  const Rect box{10, 5, 50, 20};
  QFont font;
  // A size in pixels keeps the text's height independent of the screen's resolution.
  font.setPixelSize(12);
  const ColorRef back = Rgb(200, 210, 220), ink = Rgb(0, 0, 255);
  DrawTextOpaque(*s, box, QStringLiteral("WWWWWWWWWWWW"), font, ink, back);

  // `leftmost` starts one past the last column, so any inked pixel lowers it.
  int inked = 0, leftmost = 80;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 80; ++x) {
      const ColorRef c = s->PixelAt(x, y);
      if (!box.Contains({x, y})) {
        ASSERT_EQ(c, Rgb(1, 2, 3)) << x << "," << y;
      } else if (c != back) {
        ++inked;
        leftmost = std::min(leftmost, x);
      }
    }
  }
  EXPECT_GT(inked, 40);
  // From the box's left edge, and cut at its right (the text is longer).
  EXPECT_LE(leftmost, box.left + 2);
  // The right edge is exclusive, so the box's last column is 49. Ink there shows that the text
  // runs up to the cut.
  bool reachesRight = false;
  for (int y = box.top; y < box.bottom; ++y) reachesRight |= s->PixelAt(box.right - 1, y) != back;
  EXPECT_TRUE(reachesRight);
}

TEST(TextDraw, ABoxOffTheSurfaceChangesNothing) {
  auto s = Surface::Create(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) s->SetPixelAt(x, y, kWhite);
  // The box begins at 30 on a surface 20 wide and high. Text and background are both black, so any
  // pixel written would stand out from the white.
  DrawTextOpaque(*s, {30, 30, 60, 40}, QStringLiteral("x"), QFont(), kBlack, kBlack);
  EXPECT_EQ(Ink(*s, s->Bounds(), kWhite).Width(), 0);
}

}  // namespace
}  // namespace brivo::testing
