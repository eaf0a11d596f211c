// Qt values as scripts see them: QString as UTF-8 text (a number is taken as
// its text), QStringList as a table of strings, QPoint and QSize as a table
// of exactly two numbers going in and as two numbers coming out.
%{
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Bindings
{

inline QString toQString(lua_State* L, int index)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return QString::fromUtf8(text, static_cast<int>(length));
}

inline void pushQString(lua_State* L, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Cut at the first zero byte, as a C string would be.
    lua_pushstring(L, bytes.constData());
}

inline void pushQStrings(lua_State* L, const QStringList& strings)
{
    lua_createtable(L, strings.size(), 0);
    int index = 0;
    for (const QString& text : strings)
    {
        pushQString(L, text);
        lua_rawseti(L, -2, ++index);
    }
}

// A table of exactly two numbers, truncated to integers.
inline bool readIntPair(lua_State* L, int index, int& first, int& second)
{
    if (!lua_istable(L, index) || lua_objlen(L, index) != 2)
        return false;
    lua_rawgeti(L, index, 1);
    lua_rawgeti(L, index, 2);
    const bool numbers = lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) == LUA_TNUMBER;
    if (numbers)
    {
        first = static_cast<int>(lua_tonumber(L, -2));
        second = static_cast<int>(lua_tonumber(L, -1));
    }
    lua_pop(L, 2);
    return numbers;
}

} // namespace Bindings
%}

%typemap(in, checkfn="lua_isstring") const QString& (QString temp)
%{
    temp = Bindings::toQString(L, $input);
    $1 = &temp;
%}
%typemap(in, checkfn="lua_isstring") QString
%{ $1 = Bindings::toQString(L, $input); %}
%typecheck(SWIG_TYPECHECK_STRING) QString, const QString&
%{ $1 = lua_isstring(L, $input); %}

%typemap(out) QString
%{ Bindings::pushQString(L, $1); SWIG_arg++; %}
%typemap(out) const QString&
%{ Bindings::pushQString(L, *$1); SWIG_arg++; %}
%typemap(out) QStringList
%{ Bindings::pushQStrings(L, $1); SWIG_arg++; %}

%typemap(in) const QPoint& (QPoint temp)
%{
    {
        int x = 0, y = 0;
        if (!Bindings::readIntPair(L, $input, x, y))
            SWIG_fail_arg("$symname", $argnum, "table {x,y}");
        temp = QPoint(x, y);
        $1 = &temp;
    }
%}
%typecheck(SWIG_TYPECHECK_POINTER) const QPoint&
%{ $1 = lua_istable(L, $input); %}
%typemap(out) const QPoint&
%{
    lua_pushnumber(L, $1->x());
    lua_pushnumber(L, $1->y());
    SWIG_arg += 2;
%}

%typemap(in) const QSize& (QSize temp)
%{
    {
        int width = 0, height = 0;
        if (!Bindings::readIntPair(L, $input, width, height))
            SWIG_fail_arg("$symname", $argnum, "table {width,height}");
        temp = QSize(width, height);
        $1 = &temp;
    }
%}
%typemap(out) const QSize&
%{
    lua_pushnumber(L, $1->width());
    lua_pushnumber(L, $1->height());
    SWIG_arg += 2;
%}
