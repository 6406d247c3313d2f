#pragma once

#include <memory>

#include "platform/DibStore.h"
#include "platform/Geometry.h"
#include "platform/UserText.h"

namespace brivo {

// The ways a block of pixels can be turned over without resampling.
enum class Turn { kFlipHorizontal, kFlipVertical, kRotateRight, kRotateLeft, kRotate180 };

// The size of a w by h block once turned: the sides swap for a quarter turn.
Size TurnedSize(Size block, Turn turn);

// Block `from` of `src` (clipped to it), turned, written into `dst` with its
// top-left at `to` and clipped to `dst`. Both stores have one depth, so the
// stored values move unchanged: table indices, bit-packed ones included.
void TurnBlock(const DibStore& src, const Rect& from, Turn turn, DibStore& dst, Point to);

// The whole picture turned: a new store of its depth, table and layout.
std::unique_ptr<DibStore> TurnedPicture(const DibStore& src, Turn turn, UserText* error);

// A copy of block `from` (inside the picture) in the picture's depth, table
// and layout.
std::unique_ptr<DibStore> CopyOfBlock(const DibStore& src, const Rect& from, UserText* error);

// Every pixel of block `area` (clipped to the picture) takes `color`, in the
// picture's depth: the nearest table entry on an indexed picture.
void FillBlock(DibStore& store, const Rect& area, ColorRef color);

// The whole of `block`, value for value, into `dst` (of its depth) with its
// top-left at `to`, clipped to `dst`.
void PutBlock(const DibStore& block, DibStore& dst, Point to);

// `to` (of `from`'s depth and table) made white, then `from`'s top-left part
// copied into it bit for bit: `from` cropped or padded to `to`'s size. False
// when the row of white cannot be had.
bool PadWithWhite(DibStore& to, const DibStore& from);

// Each pixel of block `area` takes the opposite colour: every channel v
// becomes its full scale minus v (alpha and unused bits kept), so a second
// inversion restores every byte. On an indexed picture a pixel takes the
// table entry nearest the opposite of its colour.
void InvertBlock(DibStore& store, const Rect& area);

// An indexed picture with every table entry inverted and its indices kept:
// the whole picture inverted exactly. Full-colour pictures are inverted in
// place with InvertBlock instead.
std::unique_ptr<DibStore> WithInvertedTable(const DibStore& src, UserText* error);

// The ways of scaling a block.
enum class ScaleFilter { kNearest, kSmooth };

// Block `from` of `src` scaled to `size`: a new store of the picture's
// depth, table and layout. Nearest neighbour moves stored values; smooth
// scaling averages colours (Qt's smooth transformation: area averaging when
// shrinking, bilinear when growing), and on an indexed picture each result
// takes its nearest table entry.
std::unique_ptr<DibStore> ScaledBlock(const DibStore& src, const Rect& from, Size size,
                                      ScaleFilter filter, UserText* error);

}  // namespace brivo
