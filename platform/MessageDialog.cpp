#include "MessageDialog.h"
