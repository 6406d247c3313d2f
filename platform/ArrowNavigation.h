#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/Geometry.h"

namespace brivo {

enum class Arrow { Left, Right, Up, Down };

// The arrow a key stands for; nothing for any other key (Qt::Key values).
std::optional<Arrow> ArrowOfKey(int key);

// Space, Return or the keypad's Enter: the keys that work the control with
// the focus, as a click would.
bool IsActivationKey(int key);

// Where an arrow moves from item `from` among items laid out as `items`
// (rectangles on one surface): to the nearest item wholly beyond it that
// way, those sharing its row or column first. Nothing at the edge, or for
// an empty rectangle.
std::optional<std::size_t> ArrowNeighbour(std::span<const Rect> items, std::size_t from,
                                          Arrow arrow);

}  // namespace brivo
