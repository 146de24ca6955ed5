#pragma once
// The retained UI toolkit in one include.

#include "engine/ui_containers.h"
#include "engine/ui_control.h"
#include "engine/ui_layer.h"
#include "engine/ui_widgets.h"
