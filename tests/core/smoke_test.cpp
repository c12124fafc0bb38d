/*
 * Starts a runtime and steps it through one 1/60-second frame.
 */
#include <gtest/gtest.h>
#include "engine/core/runtime.h"
TEST(smoke, runs) { eng::runtime r; r.frame(1.0f/60); }
