#include "EditBox.h"
