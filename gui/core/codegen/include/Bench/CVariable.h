// The records generated C is assembled from: a C variable (a name with its
// data definition and its availability flag), an element of it, a
// declaration, and the constants, conversions, copies and operations written
// on them by the writers of CWriter.h.
#pragma once

#include "Bench/AST/DataDefinition.h"
#include "Bench/Export.h"

#include "Weft/Core/CvxMatrixXd.h"

#include <cstdint>
#include <string>

namespace Bench
{

struct BENCH_CORE_API CVariable
{
    CVariable() = default;
    CVariable(const AST::DataDefinition& definition, const std::string& name,
              const std::string& availability, bool dereferenced = false);
    // A scalar.
    CVariable(const AST::DataType& type, const std::string& name,
              const std::string& availability = std::string());
    // Unnamed, of count elements: a signal, a scalar or a vector.
    CVariable(const AST::DataType& type, int count);

    bool isArray() const { return size.kind == AST::Vector || size.kind == AST::Matrix; }
    bool isSignal() const { return size.kind == AST::Signal; }
    int count() const { return size.rows * size.cols; }
    AST::DataDefinition definition() const { return {type, size}; }

    std::string name;         // may be a path: self->x, has.x
    std::string availability; // the one-bit flag's text; empty without one
    AST::DataType type;
    AST::DataSize size;
    bool valid = false;
    bool dereferenced = false; // the name points to the data
};

struct BENCH_CORE_API CElement
{
    CElement(const CVariable& variable, int row, int column);
    CElement(const CVariable& variable, int column);
    CElement(const CVariable& variable, const std::string& indexText);
    // indexText rowText*<cols>+columnText.
    CElement(const CVariable& variable, const std::string& rowText, const std::string& columnText);

    CVariable variable;
    int row = 0;
    int column = 0;
    std::string indexText;
};

enum CDeclarationFlags : std::uint32_t
{
    Const = 0x1,
    Pointer = 0x2,
    Static = 0x4,
    Availability = 0x8, // the availability flag instead of the data
    ZeroInit = 0x10,    // with Availability
    ArrayPointer = 0x20,
    ParameterPointer = 0x40
};

struct CDeclaration
{
    CVariable variable;
    std::uint32_t flags = 0;
};

struct CConstant
{
    double value;
    std::uint32_t word;
};

struct CCast
{
    enum Flags
    {
        ConstCast = 1,
        PointerCast = 2
    };
    AST::DataType type;
    int flags = 0;
};

struct CTypedExpression
{
    AST::DataType type;
    std::string text;
};

struct BENCH_CORE_API CConversion
{
    CConversion(const AST::DataType& source, const AST::DataType& target, const std::string& text)
        : source(source), target(target), text(text)
    {
    }
    CConversion(const AST::DataType& target, const CElement& element);

    AST::DataType source;
    AST::DataType target;
    std::string text;
};

struct CAvailabilityAssignment
{
    CVariable variable;
    bool value;
};

struct CConstantAssignment
{
    CVariable variable;
    const CvxMatrixXd& value; // not owned
};

struct CCopy
{
    CVariable target;
    CVariable source;
};

struct CBinaryOperation
{
    enum Form
    {
        Infix = 0,
        Function = 1
    };
    CElement left;
    CElement right;
    std::string name;
    int form;
};

struct CUnaryCall
{
    CElement operand;
    std::string name;
    int form;
};

} // namespace Bench
