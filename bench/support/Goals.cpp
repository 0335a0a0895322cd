#include "support/Goals.h"
