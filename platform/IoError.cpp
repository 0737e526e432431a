#include "IoError.h"
