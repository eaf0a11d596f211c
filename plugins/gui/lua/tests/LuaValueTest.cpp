#include "LuaTestSupport.h"

#include <Poco/Exception.h>

using namespace LuaTesting;

namespace
{

// Defines the global function "result" with body and calls it.
ScriptValue resultOf(LuaScriptEngine& engine, const std::string& body)
{
    if (!engine.execute("function result() " + body + " end"))
        throw std::runtime_error("cannot define: " + body);
    ScriptValue result;
    if (!engine.call("result", result, {}))
        throw std::runtime_error("call failed: " + body);
    return result;
}

std::vector<double> elementsOf(const ScriptMatrix& matrix)
{
    return std::vector<double>(matrix.data(), matrix.data() + matrix.size());
}

ScriptMatrix counting(unsigned rows, unsigned cols)
{
    ScriptMatrix matrix(rows, cols);
    for (unsigned i = 0; i < matrix.size(); ++i)
        matrix.data()[i] = i + 1;
    return matrix;
}

} // namespace

TEST_F(LuaEngineTest, ResultsConvertByTheirLuaType)
{
    EXPECT_EQ(resultOf(engine, "return {1, 2, 3}").getArrayDouble(),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(resultOf(engine, "return {'a', 'b'}").getArrayString(),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(resultOf(engine, "return 5").getDouble(), 5.0);
    EXPECT_EQ(resultOf(engine, "return 2.5").getDouble(), 2.5);
    EXPECT_TRUE(resultOf(engine, "return true").getBool());
    EXPECT_EQ(resultOf(engine, "return 'a\\0b'").getString(), std::string("a\0b", 3));
    for (const char* nothing : {"return {}", "return nil", ""})
        EXPECT_TRUE(resultOf(engine, nothing).isNull()) << nothing;
}

TEST_F(LuaEngineTest, UnconvertibleResultsRaise)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"return {1, 'x'}", "Cannot convert a not homogeneous array from lua"},
        {"return {'x', 1}", "Cannot convert a not homogeneous array from lua"},
        {"return {true, false}", "Unsupported type of array from lua"},
        {"return {{1}}", "Unsupported type of array from lua"},
        {"return function() end", "Cannot convert a 'function' value"},
        {"return coroutine.create(function() end)", "Cannot convert a 'thread' value"},
        // A userdata of the interpreter's own, not of the binding runtime.
        {"return io.stdout", "Cannot convert a 'userdata' value"},
    };
    for (const auto& c : cases)
    {
        try
        {
            resultOf(engine, c.first);
            ADD_FAILURE() << "no exception for " << c.first;
        }
        catch (const Poco::DataFormatException& exception)
        {
            EXPECT_EQ(exception.message(), c.second) << c.first;
        }
    }
    // The engine is left usable.
    EXPECT_EQ(resultOf(engine, "return 1").getDouble(), 1.0);
}

TEST_F(LuaEngineTest, ArgumentsConvertToLuaValues)
{
    run("function describe(...)\n"
        "  local parts = {}\n"
        "  for i = 1, select('#', ...) do\n"
        "    local v = select(i, ...)\n"
        "    if type(v) == 'table' then v = '{' .. table.concat(v, ',') .. '}' end\n"
        "    parts[#parts + 1] = type(select(i, ...)) .. ':' .. tostring(v)\n"
        "  end\n"
        "  return table.concat(parts, ' ')\n"
        "end\n"
        "function length(s) return #s end\n"
        "function count(...) return select('#', ...) end");
    const std::vector<ScriptValue> args = {
        ScriptValue(),
        ScriptValue("text"),
        ScriptValue(true),
        ScriptValue(3),
        ScriptValue(2.5),
        ScriptValue(std::vector<int>{1, 2}),
        ScriptValue(std::vector<double>{0.5}),
        ScriptValue(std::vector<std::string>{"a", "b"}),
        ScriptValue(std::vector<int>{}),
    };
    EXPECT_EQ(callGlobal("describe", args).getString(),
              "nil:nil string:text boolean:true number:3 number:2.5 table:{1,2} table:{0.5} "
              "table:{a,b} table:{}");
    EXPECT_EQ(callGlobal("length", {ScriptValue(std::string("a\0b", 3))}).getDouble(), 3.0);

    // More arguments than the stack holds by default.
    const std::vector<ScriptValue> many(200, ScriptValue(1));
    EXPECT_EQ(callGlobal("count", many).getDouble(), 200.0);
}

TEST_F(LuaEngineTest, CallingWhatIsNoFunction)
{
    run("notAFunction = 1");
    ScriptValue result(7);
    for (const std::string name : {"missing", "notAFunction"})
    {
        try
        {
            engine.call(name, result, {ScriptValue(1)});
            ADD_FAILURE() << "no exception for " << name;
        }
        catch (const Poco::NotFoundException& exception)
        {
            EXPECT_EQ(exception.message(), "The function '" + name + "' doesn't exist!");
        }
    }

    run("function fails() error('called and failed') end");
    EXPECT_FALSE(engine.call("fails", result, {}));
    EXPECT_EQ(lastError(), "called and failed");
    EXPECT_EQ(result.getInt(), 7);
    EXPECT_FALSE(engine.call("fails", {}));
}

TEST_F(LuaEngineTest, MatricesRoundTripThroughTheBindingType)
{
    loadProbe();
    run("function echo(m) return m end\n"
        "function corner(m) return m:block(0, 1, 2, 2) end\n"
        "function shape(m)\n"
        "  return m:rows() .. ',' .. m:cols() .. ',' .. m:get(1, 0) .. ',' .. swig_type(m)\n"
        "end\n"
        "function poke(m) m:set(0, 0, 99) return m end\n"
        "function make()\n"
        "  local m = Probe.Matrix(2, 2)\n"
        "  m:set(0, 0, 1) m:set(0, 1, 2) m:set(1, 0, 3) m:set(1, 1, 4)\n"
        "  return m\n"
        "end");
    const ScriptMatrix input = counting(2, 3);

    const ScriptMatrix echoed = callGlobal("echo", {ScriptValue(input)}).getMatrix();
    EXPECT_EQ(echoed.rows(), 2u);
    EXPECT_EQ(echoed.cols(), 3u);
    EXPECT_EQ(elementsOf(echoed), elementsOf(input));

    // A view comes back with its own rows only (read by the row stride).
    const ScriptMatrix corner = callGlobal("corner", {ScriptValue(input)}).getMatrix();
    EXPECT_EQ(corner.rows(), 2u);
    EXPECT_EQ(elementsOf(corner), (std::vector<double>{2, 3, 5, 6}));

    EXPECT_EQ(callGlobal("shape", {ScriptValue(input)}).getString(),
              "2,3,4,Util::Matrix::Matrix *");
    EXPECT_EQ(elementsOf(callGlobal("make").getMatrix()), (std::vector<double>{1, 2, 3, 4}));

    // Lua works on a copy of its own.
    EXPECT_EQ(callGlobal("poke", {ScriptValue(input)}).getMatrix().get(0, 0), 99.0);
    EXPECT_EQ(input.get(0, 0), 1.0);

    // Matrices made for calls belong to Lua, which deletes them.
    run("collectgarbage('collect')");
}

TEST_F(LuaEngineTest, MatrixArgumentNeedsAModuleThatWrapsIt)
{
    run("function echo(m) return m end");
    try
    {
        engine.call("echo", {ScriptValue(counting(1, 1))});
        FAIL() << "no exception";
    }
    catch (const Poco::RuntimeException& exception)
    {
        EXPECT_EQ(exception.message(),
                  "Matrix type 'Util::Matrix::Matrix *' is not wrapped for Lua script engine");
    }
    EXPECT_EQ(callGlobal("echo", {ScriptValue(1.0)}).getDouble(), 1.0);
}
