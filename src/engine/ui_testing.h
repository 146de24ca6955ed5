#pragma once
// Finding and clicking controls from tests and scripted runs, through the real event path.

#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/ui_control.h"
#include "engine/ui_widgets.h"

namespace eh {

class Node;
class World;

// The first visible Button, Label or CheckButton under `root` (depth first, `root` included)
// whose text is exactly `text`.
Control* find_control_by_text(Node* root, std::string_view text);
// The first Control under `root` (depth first, `root` included) named `name`, hidden ones too.
Control* find_control_by_name(Node* root, std::string_view name);
// Every Button under `root` (depth first, `root` included), hidden ones too.
std::vector<Button*> find_buttons(Node* root);
// Lays out the control's layer, then pushes a press and a release of `button` at the control's
// centre through World::push_input. True when the control is visible and that point lies on it
// (inside its rect and inside any scroll area around it); what is on top there is not considered.
// The events are pushed either way (unless `c` is null), so whatever lies there gets them.
bool click_control(World& world, Control* c, MouseButton button = MouseButton::Left);
// Moves the mouse onto the control's centre (no button held); same result as click_control.
bool hover_control(World& world, Control* c);

}  // namespace eh
