#pragma once

#include <span>

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// The behaviour bound to a tool id; nullptr for an id that is no tool.
const CanvasTool* ToolBehaviour(int id);

// Every behaviour, in no particular order.
std::span<const CanvasTool* const> ToolBehaviours();

}  // namespace brivo
