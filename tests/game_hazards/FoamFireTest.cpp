#include "HazardTestKit.h"
