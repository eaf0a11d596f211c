/*
 * Builds the small value objects the writers work on: variables, references to one element of
 * them, and conversions of an element to another type. An element is addressed either by numbers
 * or by a ready index text for use in generated loops.
 */
#include "Bench/CVariable.h"
#include "Bench/CWriter.h"

namespace Bench
{

CVariable::CVariable(const AST::DataDefinition& definition, const std::string& name,
                     const std::string& availability, bool dereferenced)
    : name(name), availability(availability), type(definition.type), size(definition.size),
      valid(true), dereferenced(dereferenced)
{
}

// The size keeps its default, for uses where only type and name matter.
CVariable::CVariable(const AST::DataType& type, const std::string& name,
                     const std::string& availability)
    : name(name), availability(availability), type(type), valid(true)
{
}

// Describes a row of count values without name or flag; valid is not set here.
CVariable::CVariable(const AST::DataType& type, int count) : type(type)
{
    size.set(1, count);
}

CElement::CElement(const CVariable& variable, int row, int column)
    : variable(variable), row(row), column(column)
{
}

CElement::CElement(const CVariable& variable, int column) : variable(variable), column(column) {}

CElement::CElement(const CVariable& variable, const std::string& indexText)
    : variable(variable), indexText(indexText)
{
}

// Flattens a row and column into one row-major index: with 3 columns, "i" and "j" give "i*3+j".
// The row text is not parenthesised, so it must be a single term.
CElement::CElement(const CVariable& variable, const std::string& rowText,
                   const std::string& columnText)
    : variable(variable),
      indexText(rowText + "*" + std::to_string(variable.size.cols) + "+" + columnText)
{
}

// The element is rendered now, so later changes to the variable do not reach this text.
CConversion::CConversion(const AST::DataType& target, const CElement& element)
    : source(element.variable.type), target(target), text(toText(element))
{
}

} // namespace Bench
