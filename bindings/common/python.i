// The Python forms of the shared conventions: native exceptions become
// IndexError with their text, std::string crosses as str, lists of strings
// and of objects as new lists, and the engine's pin matrix as the tuple
// (rows, columns, [values row after row]). A matrix parameter is read from a
// list; any other object reads as no values.
%include <std_string.i>
// SWIG's generic iterator, for proxies; no member here returns one.
%include <pyiterators.swg>
%include "matrixvalues.i"

%{
#include <Poco/Exception.h>

#include <exception>
#include <string>
#include <type_traits>
#include <vector>

namespace Bindings
{

// False with a TypeError set when an item is not a number, so that no native
// call goes on with a wrong value.
inline bool readMatrixValues(PyObject* list, MatrixValues& values)
{
    values.clear();
    if (!PyList_Check(list))
        return true;
    const Py_ssize_t count = PyList_Size(list);
    values.reserve(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i)
    {
        const double value = PyFloat_AsDouble(PyList_GetItem(list, i));
        if (value == -1.0 && PyErr_Occurred())
        {
            PyErr_Clear();
            PyErr_Format(PyExc_TypeError, "item %zd of the value list is not a number", i);
            return false;
        }
        values.push_back(value);
    }
    return true;
}

inline PyObject* matrixTuple(const CvxMatrixXd& matrix)
{
    PyObject* values = PyList_New(static_cast<Py_ssize_t>(matrix.size()));
    for (Eigen::Index i = 0; i < matrix.size(); ++i)
        PyList_SetItem(values, static_cast<Py_ssize_t>(i), PyFloat_FromDouble(matrix.data()[i]));
    return Py_BuildValue("(nnN)", static_cast<Py_ssize_t>(matrix.rows()),
                         static_cast<Py_ssize_t>(matrix.cols()), values);
}

inline PyObject* stringList(const std::vector<std::string>& strings)
{
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(strings.size()));
    Py_ssize_t index = 0;
    for (const std::string& text : strings)
        PyList_SetItem(list, index++,
                       PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                            "surrogateescape"));
    return list;
}

// A list result arrives by value or, for a reference result, by pointer.
template <typename List> decltype(auto) listOf(const List& list)
{
    if constexpr (std::is_pointer<List>::value)
        return (*list);
    else
        return (list);
}

} // namespace Bindings
%}

// No overload matching the arguments is NotImplementedError, with SWIG's
// list of the prototypes; the dispatchers are the only callers.
%{
namespace Bindings
{

inline void raiseNoMatchingOverload(const char* message)
{
    PyErr_Clear();
    PyErr_SetString(PyExc_NotImplementedError, message);
}

} // namespace Bindings

#define SWIG_Python_RaiseOrModifyTypeError(message) Bindings::raiseNoMatchingOverload(message)
%}

%exception
{
    try
    {
        $action
    }
    catch (const Poco::Exception& e)
    {
        PyErr_SetString(PyExc_IndexError, e.displayText().c_str());
        SWIG_fail;
    }
    catch (const std::exception& e)
    {
        PyErr_SetString(PyExc_IndexError, e.what());
        SWIG_fail;
    }
    catch (...)
    {
        PyErr_SetString(PyExc_IndexError, "Unknown error");
        SWIG_fail;
    }
}

%typemap(in) const Bindings::MatrixValues& (Bindings::MatrixValues values)
%{
    if (!Bindings::readMatrixValues($input, values))
        SWIG_fail;
    $1 = &values;
%}

%typemap(out) CvxMatrixXd
%{ $result = Bindings::matrixTuple($1); %}
%typemap(out) CvxMatrixXd&, const CvxMatrixXd&
%{ $result = Bindings::matrixTuple(*$1); %}

%typemap(out) std::vector<std::string>
%{ $result = Bindings::stringList($1); %}
%typemap(out) const std::vector<std::string>&
%{ $result = Bindings::stringList(*$1); %}

%define BINDING_OBJECT_LIST(LIST_TYPE, ELEMENT_TYPE)
%typemap(out) LIST_TYPE
%{
    $result = PyList_New(0);
    for (ELEMENT_TYPE* element : Bindings::listOf($1))
    {
        PyObject* item = SWIG_NewPointerObj(SWIG_as_voidptr(element), $descriptor(ELEMENT_TYPE*), 0);
        PyList_Append($result, item);
        Py_DECREF(item);
    }
%}
%enddef
