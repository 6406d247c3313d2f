/*
 * Holds the constant table of tools and finds entries in it by id, by place and by key. FindTool
 * goes through ToolPosition, so both agree on which ids are tools. The span and pointers handed
 * out refer to static storage and stay valid while the program runs. Names are stored in English
 * and translated at each request.
 */
#include "settings/ToolRegistry.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <array>

namespace brivo {
namespace {

using enum ToolOptions;

// Row order is the button and image order. A place is not id - kFirstTool throughout, since
// ID_TOOL_OPTIONS has no row: Fill is 11 ids after the first tool but stands at place 10. A kFill
// row must name its fillField, which OptionsPictureFor follows without a check.
constexpr std::array<ToolDescriptor, 13> kTools{{
    {ID_TOOL_SELECT, QT_TRANSLATE_NOOP("brivo::Tools", "Rectangular selection"), 'S',
     QT_TRANSLATE_NOOP("brivo::Edits", "Move Selection"), false, kNone},
    {ID_TOOL_ERASER, QT_TRANSLATE_NOOP("brivo::Tools", "Eraser"), 'E',
     QT_TRANSLATE_NOOP("brivo::Edits", "Erase"), false, kEraserSize},
    {ID_TOOL_PICKER, QT_TRANSLATE_NOOP("brivo::Tools", "Colour picker"), 'K', nullptr, false,
     kNone},
    {ID_TOOL_ZOOM, QT_TRANSLATE_NOOP("brivo::Tools", "Magnifier"), 'Z',
     QT_TRANSLATE_NOOP("brivo::Edits", "Zoom"), false, kZoom},
    {ID_TOOL_PENCIL, QT_TRANSLATE_NOOP("brivo::Tools", "Pencil"), 'P',
     QT_TRANSLATE_NOOP("brivo::Edits", "Pencil"), true, kPenFollowsZoom},
    {ID_TOOL_BRUSH, QT_TRANSLATE_NOOP("brivo::Tools", "Brush"), 'B',
     QT_TRANSLATE_NOOP("brivo::Edits", "Brush Stroke"), true, kBrushTip},
    {ID_TOOL_LINE, QT_TRANSLATE_NOOP("brivo::Tools", "Line"), 'L',
     QT_TRANSLATE_NOOP("brivo::Edits", "Line"), true, kLineWidth},
    {ID_TOOL_RECT, QT_TRANSLATE_NOOP("brivo::Tools", "Rectangle"), 'R',
     QT_TRANSLATE_NOOP("brivo::Edits", "Rectangle"), true, kFill, &DrawingSettings::m_nRectFill},
    {ID_TOOL_ROUNDRECT, QT_TRANSLATE_NOOP("brivo::Tools", "Rounded rectangle"), 'U',
     QT_TRANSLATE_NOOP("brivo::Edits", "Rounded Rectangle"), true, kFill,
     &DrawingSettings::m_nRoundRectFill},
    {ID_TOOL_ELLIPSE, QT_TRANSLATE_NOOP("brivo::Tools", "Ellipse"), 'O',
     QT_TRANSLATE_NOOP("brivo::Edits", "Ellipse"), true, kFill, &DrawingSettings::m_nEllipseFill},
    {ID_TOOL_FILL, QT_TRANSLATE_NOOP("brivo::Tools", "Fill"), 'F',
     QT_TRANSLATE_NOOP("brivo::Edits", "Fill"), true, kNone},
    {ID_TOOL_AIRBRUSH, QT_TRANSLATE_NOOP("brivo::Tools", "Airbrush"), 'A',
     QT_TRANSLATE_NOOP("brivo::Edits", "Airbrush"), true, kAirbrushSize},
    {ID_TOOL_TEXT, QT_TRANSLATE_NOOP("brivo::Tools", "Text"), 'T',
     QT_TRANSLATE_NOOP("brivo::Edits", "Text"), true, kNone},
}};

}  // namespace

std::span<const ToolDescriptor> ToolDescriptors() {
  return kTools;
}

int ToolPosition(int id) {
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    if (kTools[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

const ToolDescriptor* FindTool(int id) {
  const int at = ToolPosition(id);
  // The sign is tested before the cast, as -1 turned into a size_t would index far outside the
  // table.
  return at < 0 ? nullptr : &kTools[static_cast<std::size_t>(at)];
}

// The match is exact and the table's keys are upper-case, so 'b' finds nothing where 'B' finds the
// brush.
const ToolDescriptor* ToolForKey(char key) {
  for (const ToolDescriptor& t : kTools) {
    if (t.key == key) return &t;
  }
  return nullptr;
}

QString ToolShownName(const ToolDescriptor& tool) {
  return QCoreApplication::translate("brivo::Tools", tool.name);
}

QString ToolToolTip(const ToolDescriptor& tool) {
  // The pattern is translated too, so a language can order name and key its own way.
  return QCoreApplication::translate("brivo::Tools", "%1 (%2)")
      .arg(ToolShownName(tool), QChar::fromLatin1(tool.key));
}

}  // namespace brivo
