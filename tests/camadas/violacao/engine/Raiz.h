#pragma once
#include "engine/pasta/Folha.h"
