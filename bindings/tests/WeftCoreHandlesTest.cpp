// Built and run under AddressSanitizer with a sanitised copy of the module:
// a handle whose object is gone, a pin without a value or a userdata that is
// no object must give a Lua error or answer, and never reach freed, missing
// or foreign memory.
#include "ModuleTestSupport.h"

namespace BindingTesting
{
namespace
{

using WeftCoreHandlesTest = ModuleTest;

// "victim" is a second block in "f", made fresh for each case.
const char* const MakeVictim =
    "local f = flowMgr:getFilterManager('f') "
    "if f:hasFilter('victim') then f:destroyFilter('victim') end "
    "local victim = f:createFilter('victim', 'FilterTypedProperties', 'BindingCheck', '1.0.0', 0) ";

TEST_F(WeftCoreHandlesTest, HandlesOfDeletedObjectsRaise)
{
    const std::string deleted = "error: Object was deleted";
    const std::string make = MakeVictim;
    check({
        {(make + "f:destroyFilter('victim'); return victim:getName()").c_str(), deleted.c_str()},
        {(make + "f:destroyFilter('victim'); return victim:getProperty('gain')").c_str(),
         deleted.c_str()},
        {(make + "local gain = victim:getProperty('gain'); f:destroyFilter('victim'); "
                 "return gain:getDouble()")
             .c_str(),
         deleted.c_str()},
        {(make +
          "local bag = victim:properties(); f:destroyFilter('victim'); return bag:hasObservers()")
             .c_str(),
         deleted.c_str()},
        {(make + "local pin = victim:getInputPin('in'); f:destroyFilter('victim'); "
                 "return pin:getName()")
             .c_str(),
         deleted.c_str()},
        // Passed as an argument, and to an overloaded operation.
        {(make + "local pin = victim:getInputPin('in'); f:destroyFilter('victim'); "
                 "typed():getOutputPin('out'):addTarget(pin)")
             .c_str(),
         deleted.c_str()},
        // A new block may take the old one's address: the old handle stays dead.
        {(make + "f:destroyFilter('victim'); "
                 "f:createFilter('victim', 'FilterTypedProperties', 'BindingCheck', '1.0.0', 0); "
                 "local ok, message = pcall(victim.getName, victim); "
                 "return ok, message, f:getFilter('victim'):getName()")
             .c_str(),
         "false, Object was deleted, victim"},
        {"local g = flowMgr:createFilterManager('g'); flowMgr:destroyFilterManager('g'); "
         "return g:isStarted()",
         deleted.c_str()},
        // Other handles are unaffected.
        {(make + "f:destroyFilter('victim'); return typed():getName()").c_str(), "typed"},
    });
}

TEST_F(WeftCoreHandlesTest, PinsWithoutAValueRaise)
{
    check({
        {"return WeftCore.MatrixInputPin('empty', nil):data(false)",
         "error: Illegal state: No data on pin 'empty'"},
        {"return WeftCore.StringInputPin('empty', nil):data(true)",
         "error: Illegal state: No data on pin 'empty'"},
        // A consumed value is gone too.
        {"local out = WeftCore.MatrixOutputPin('out', nil) "
         "local pin = WeftCore.MatrixInputPin('in', nil) "
         "out:addTarget(pin) out:setData(1, 1, {5}) out:flush(2) "
         "local had = pin:updateData() "
         "local rows, cols, values = pin:data(true) "
         "local ok, message = pcall(pin.data, pin, false) "
         "return had, values[1], pin:getWhen(), ok, message",
         "true, 5, 2, false, Illegal state: No data on pin 'in'"},
    });
}

TEST_F(WeftCoreHandlesTest, OtherUserdataIsNoObject)
{
    check({
        {"return swig_type(io.stdout)", "userdata (unknown type)"},
        {"return swig_equals(io.stdout, io.stdout), swig_equals(io.stdout, typed())",
         "false, false"},
        {"flowMgr:getFilterManager('f'):injectFilter(io.stdout)",
         "error: Error in FilterManager_injectFilter (arg 2), expected 'Weft::Core::Filter *' got "
         "'userdata (unknown type)'"},
        {"typed():getOutputPin('out'):addTarget(io.stdout)",
         "error: Wrong arguments for overloaded function 'AbstractOutputPin_addTarget'\n"
         "  Possible C/C++ prototypes are:\n"
         "    Weft::Core::AbstractOutputPin::addTarget(Weft::Core::AbstractInputPin &,bool)\n"
         "    Weft::Core::AbstractOutputPin::addTarget(Weft::Core::AbstractInputPin &)\n"},
    });
}

} // namespace
} // namespace BindingTesting
