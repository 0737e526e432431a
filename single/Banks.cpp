#include "Banks.h"
