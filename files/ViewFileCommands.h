#pragma once

namespace brivo {

class CBrivoView;

// Open, Save, Save As and Attributes, answered by the view they act on.
void AddFileCommands(CBrivoView& view);

}  // namespace brivo
