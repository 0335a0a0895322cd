#include "vek/memory/HeapOperators.h"
