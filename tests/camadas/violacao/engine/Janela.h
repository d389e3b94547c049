#pragma once
#include <QWidget>
#include "import/DMIncorporacaoAno.h"
#include "errors/ErrorDialog.h"
