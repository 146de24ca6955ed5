#pragma once
// The named input actions the game reads, and the keys and buttons each has by default.

#include <string>
#include <vector>

#include "engine/input.h"

namespace eh::game {

struct ActionDefault {
    const char* name;
    std::vector<Binding> bindings;
};

// In the order a player would look for them.
const std::vector<ActionDefault>& default_actions();
// Adds every action `input` lacks, with its default bindings; actions it has keep theirs.
void ensure_actions(Input& input);

}  // namespace eh::game
