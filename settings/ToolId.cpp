/*
 * Answers questions about a tool id by looking it up in the tool table.
 */
#include "settings/ToolId.h"

#include "settings/ToolRegistry.h"

namespace brivo {

bool IsToolId(int id) {
  return FindTool(id) != nullptr;
}

const char* ToolName(int toolId) {
  const ToolDescriptor* tool = FindTool(toolId);
  return tool ? tool->name : "";
}

}  // namespace brivo
