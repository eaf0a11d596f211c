// Handles to removed elements under AddressSanitizer: the test program and
// its copy of the module are instrumented, so a wrapper that reached a
// deleted element would fail the run instead of reading freed memory.
#include "BenchCoreTestProject.h"

namespace BindingTesting
{
namespace
{

using BenchCoreHandlesTest = BenchCoreTest;

TEST_F(BenchCoreHandlesTest, RemovedElementsRaiseInsteadOfBeingRead)
{
    check({
        {"local b = main():getFilter('a'); main():removeFilter(b); return b:getElementName()",
         "error: Object was deleted"},
        {"local b = main():getFilter('a'); removeFilter(b, 'Main'); return pcall(b.getType, b)",
         "false, Object was deleted"},
        {"local b = main():getFilter('a'); local pin = b:getInputPin('in'); "
         "main():removeFilter(b); "
         "return pin:isAttached()",
         "error: Object was deleted"},
        {"local b = main():getFilter('t'); local p = b:getProperty('count'); "
         "main():removeFilter(b); "
         "return p:getInt()",
         "error: Object was deleted"},
        {"local b = main():getFilter('a'); main():removeFilter(b); return main():hasDeepFilter(b)",
         "error: Object was deleted"},
        {"local s = project:getSlide('Intro'); "
         "local p = s:createPanel('p', project:getPanelPlugins()[1]:getFactory('Label')); "
         "s:removePanel(p); return p:getSize()",
         "error: Object was deleted"},
        {"local f = project:createFilterManager('G'); project:removeFilterManager(f); "
         "return f:getElementName()",
         "error: Object was deleted"},
        // A new element at a freed address is not the removed one.
        {"local f = main():getFilter('a'):getFactory(); local b = main():createFilter('x', f); "
         "main():removeFilter(b); local again = main():createFilter('x', f); "
         "return again:getElementName(), pcall(b.getElementName, b)",
         "x, false, Object was deleted"},
    });
}

} // namespace
} // namespace BindingTesting
