#pragma once

// The selection and Undo tests' program: a 120 by 100 picture of distinct
// colours in a 240 by 268 canvas, with the drags and checks they share.
#include "AppFixture.h"
#include "SelectionModel.h"

namespace brivo::testing {

class PatternPictureFixture : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo(240, 268);
    ImportPicture(120, 100, PatternColor);
    frame->SetModified(false);
  }
  // A press, moves in small steps, a release: as a hand drags.
  void Drag(Point from, Point to) {
    Press(from.x, from.y);
    for (int i = 1; i <= 4; ++i) {
      Move(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
    }
    Release(to.x, to.y);
  }
  Rect TrackerRect() const { return view->m_pTracker ? view->m_pTracker->m_rect : Rect{}; }
  void ExpectPicture(const PictureModel& model) {
    Point at;
    EXPECT_TRUE(model.Matches(*view->ImageSurface(), &at))
        << "picture pixel " << at.x << "," << at.y << " is " << std::hex
        << view->ImageSurface()->PixelAt(at.x, at.y) << ", not " << model.At(at.x, at.y);
  }
};

}  // namespace brivo::testing
