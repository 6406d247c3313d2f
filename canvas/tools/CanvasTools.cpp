/*
 * Holds one shared, constant object per tool and finds it by id. Callers get pointers into this
 * file's own table, which work for every view because a gesture's points live in the view.
 */
#include "canvas/tools/CanvasTools.h"

#include <array>

#include "canvas/tools/AirbrushTool.h"
#include "canvas/tools/BrushTool.h"
#include "canvas/tools/EllipseTool.h"
#include "canvas/tools/EraserTool.h"
#include "canvas/tools/FillTool.h"
#include "canvas/tools/LineTool.h"
#include "canvas/tools/MagnifierTool.h"
#include "canvas/tools/PencilTool.h"
#include "canvas/tools/PickerTool.h"
#include "canvas/tools/RectangleTool.h"
#include "canvas/tools/RoundRectTool.h"
#include "canvas/tools/SelectionTool.h"
#include "canvas/tools/TextTool.h"

namespace brivo {
namespace {

const SelectionTool kSelection;
const EraserTool kEraser;
const PickerTool kPicker;
const MagnifierTool kMagnifier;
const PencilTool kPencil;
const BrushTool kBrush;
const LineTool kLine;
const RectangleTool kRectangle;
const RoundRectTool kRoundRect;
const EllipseTool kEllipse;
const FillTool kFill;
const AirbrushTool kAirbrush;
const TextTool kText;

// One behaviour per tool in the registry (settings/ToolRegistry.cpp).
const std::array<const CanvasTool*, 13> kBehaviours{
    &kSelection, &kEraser,    &kPicker,  &kMagnifier, &kPencil,   &kBrush, &kLine,
    &kRectangle, &kRoundRect, &kEllipse, &kFill,      &kAirbrush, &kText,
};

}  // namespace

// A linear search by the id each tool was constructed with; an unknown id gives nullptr, which
// callers must check before use.
const CanvasTool* ToolBehaviour(int id) {
  for (const CanvasTool* tool : kBehaviours) {
    if (tool->Id() == id) return tool;
  }
  return nullptr;
}

// The span refers to the static table, so it stays valid after the call and its tools must not be
// deleted.
std::span<const CanvasTool* const> ToolBehaviours() {
  return kBehaviours;
}

}  // namespace brivo
