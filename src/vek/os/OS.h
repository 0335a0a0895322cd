#pragma once

// The whole of `VEK::OS`.

#include "vek/os/Clock.h"
#include "vek/os/Files.h"
#include "vek/os/Format.h"
#include "vek/os/Heap.h"
#include "vek/os/Paths.h"
#include "vek/os/Text.h"
#include "vek/os/Thread.h"
