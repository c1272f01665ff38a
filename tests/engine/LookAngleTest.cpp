#include "LookAngle.h"
#include <gtest/gtest.h>
