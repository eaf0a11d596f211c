// What every binding module of the system shares; a module's interface file
// includes it right after its %module line:
//
//   %module BenchCore
//   %include "common.i"
//
// and builds with qb_add_lua_binding (cmake/Quillbench.cmake), which puts
// this folder on SWIG's search path. A Python module of the same interface
// takes the Python forms in python.i instead.
#ifdef SWIGPYTHON
%include "python.i"
%include "properties.i"
#else
// The module table is also the global of the module's name.
%begin %{
#define SWIG_LUA_MODULE_GLOBAL
%}

%include "exceptions.i"
%include "objects.i"
%include "handles.i"
%include "strings.i"
%include "matrices.i"
%include "properties.i"
%include "metatables.i"
#endif
