#pragma once

namespace engine {

class DrawList;
class UiSystem;

// Turns the visible UI into draw commands: images become sprites (or plain rectangles when
// they name no sprite), texts become texts, masks become clip rectangles, and canvas-group
// alpha multiplies every colour. Items keep the UI's own draw order.
void EmitDrawList(UiSystem& ui, DrawList& list);

}  // namespace engine
