#include "Bank_Z.h"
