#pragma once
#include "engine/Raiz.h"
