#include "CatchFile.h"
