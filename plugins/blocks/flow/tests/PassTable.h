// The test support's pass tables, under the names the flow tests use, and
// the plug-in most of them load.
#pragma once

#include "BlockTest/PassTable.h"

#include <string>

namespace FlowBlocksTest
{

using BlockTest::Case;
using BlockTest::checkExpect;
using BlockTest::Empty;
using BlockTest::engineNow;
using BlockTest::Expect;
using BlockTest::Feed;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Now;
using BlockTest::Pass;
using BlockTest::runCases;

inline const std::string InternalPlugin = "WeftPluginFlowInternal-1.1.4";

} // namespace FlowBlocksTest
