#pragma once
// A lower layer that reaches up: the layer check must report every line below.
#include "common/Proprio.h"
#include "engine/DMIncorporacao.h"
