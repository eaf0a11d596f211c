// The one value type that crosses between the application and a script
// engine: nine kinds, handed out only as the kind held, converted between
// kinds by a fixed table.
#pragma once

#include "Util/Scripting/Export.h"
#include "Util/Scripting/ScriptMatrix.h"

#include <memory>
#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptValue
{
public:
    enum Type
    {
        Void = 0,
        String = 1,
        Boolean = 2,
        Integer = 3,
        Double = 4,
        MatrixDouble = 5,
        ArrayInteger = 6,
        ArrayDouble = 7,
        ArrayString = 8
    };

    ScriptValue();
    ScriptValue(int value);
    ScriptValue(double value);
    ScriptValue(bool value);
    ScriptValue(const char* value);
    ScriptValue(const std::string& value);
    // Shares the matrix storage.
    ScriptValue(const ScriptMatrix& value);
    ScriptValue(const std::vector<double>& value);
    ScriptValue(const std::vector<int>& value);
    ScriptValue(const std::vector<std::string>& value);
    ScriptValue(const ScriptValue& other);
    ScriptValue(ScriptValue&& other) noexcept;
    ScriptValue& operator=(const ScriptValue& other);
    ScriptValue& operator=(ScriptValue&& other) noexcept;
    ~ScriptValue();

    void swap(ScriptValue& other) noexcept;

    Type type() const { return _type; }
    bool isNull() const { return _type == Void; }
    // The kind's name, or "" for a number that is no kind.
    static const char* typeToString(Type type);

    bool getBool() const;
    int getInt() const;
    double getDouble() const;
    const std::string& getString() const;
    const ScriptMatrix& getMatrix() const;
    const std::vector<int>& getArrayInt() const;
    const std::vector<double>& getArrayDouble() const;
    const std::vector<std::string>& getArrayString() const;

    // Void when the table has no conversion between the two kinds.
    ScriptValue convertTo(Type type) const;

    bool toBool() const;
    int toInt() const;
    double toDouble() const;
    std::string toString() const;
    ScriptMatrix toMatrix() const;
    std::vector<int> toArrayInt() const;
    std::vector<double> toArrayDouble() const;
    std::vector<std::string> toArrayString() const;

    class PlaceHolder
    {
    public:
        virtual ~PlaceHolder();
        virtual PlaceHolder* clone() const = 0;
    };

    template <class T> class Holder : public PlaceHolder
    {
    public:
        explicit Holder(const T& value) : _value(value) {}
        PlaceHolder* clone() const override { return new Holder(_value); }
        T _value;
    };

protected:
    // Raises the conversion error when the value is not of the given kind.
    void checkType(Type type) const;

private:
    template <class T> const T& held(Type type) const;

    std::unique_ptr<PlaceHolder> _pHolder;
    Type _type;
};

inline void swap(ScriptValue& a, ScriptValue& b) noexcept
{
    a.swap(b);
}

} // namespace Scripting
} // namespace Util
