// The public text blocks that compare, join, gate, generate, repeat, edit
// and measure texts. Numbers leave as 1 x 1 matrices.
#pragma once

#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// -1, 0 or 1 as a comes before, equals or comes after b, bytes unsigned.
int compareBytes(const std::string& a, const std::string& b);

class FilterStringCompare : public Core::Filter
{
public:
    explicit FilterStringCompare(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringCompare)
    void processData() override;

private:
    Core::InputPin<std::string> _compared;
    // Both inputs have the same type, so the compiler does not catch a swap of the two, yet an
    // ordered comparison changes its sign when the operands trade places.
    Core::InputPin<std::string> _comparing;
    Core::OutputPin<CvxMatrixXd> _result;
};

class FilterStringConcatenate : public Core::Filter
{
public:
    explicit FilterStringConcatenate(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringConcatenate)
    void processData() override;

private:
    Core::InputPin<std::string> _left;
    Core::InputPin<std::string> _right;
    Core::OutputPin<std::string> _concat;
};

class FilterStringEmpty : public Core::Filter
{
public:
    explicit FilterStringEmpty(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringEmpty)
    void processData() override;

private:
    Core::InputPin<std::string> _string;
    // A matrix rather than a text, so it can be linked to the matrix input that FilterStringEnable
    // takes its gate from.
    Core::OutputPin<CvxMatrixXd> _empty;
};

// The gate setting exists twice, as a matrix input and as a bool property. The property holds a
// value even while nothing is linked to the input.
class FilterStringEnable : public Core::Filter
{
public:
    explicit FilterStringEnable(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringEnable)
    void processData() override;

private:
    Core::InputPin<std::string> _string;
    Core::InputPin<CvxMatrixXd> _enabled;
    Core::OutputPin<std::string> _out;
    Core::ValueProperty<bool> _enable;
};

// Has no input pin: the text comes from the property alone, and no upstream block can supply it.
class FilterStringGenerator : public Core::Filter
{
public:
    explicit FilterStringGenerator(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringGenerator)
    void processData() override;

private:
    Core::ValueProperty<std::string> _text;
    Core::OutputPin<std::string> _out;
};

class FilterStringReemit : public Core::Filter
{
public:
    explicit FilterStringReemit(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringReemit)
    void processData() override;

private:
    // Clears the flag only, which puts the block back to its state after construction. The class
    // has no text member, so a text to repeat has to come from one of its pins.
    void onReset() { _hasValue = false; }

    Core::InputPin<std::string> _in;
    Core::OutputPin<std::string> _out;
    Core::CommandProperty _reset;
    // Cleared by the reset command (flow paused), set by a pass.
    bool _hasValue = false;
};

// The searched text and its replacement each exist twice, as an input and as a property, while the
// text to edit comes by pin only.
class FilterStringReplace : public Core::Filter
{
public:
    explicit FilterStringReplace(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringReplace)
    void processData() override;

private:
    Core::InputPin<std::string> _in;
    Core::InputPin<std::string> _fromIn;
    Core::InputPin<std::string> _toIn;
    Core::OutputPin<std::string> _out;
    Core::ValueProperty<std::string> _from;
    Core::ValueProperty<std::string> _to;
};

class FilterStringSize : public Core::Filter
{
public:
    explicit FilterStringSize(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringSize)
    void processData() override;

private:
    Core::InputPin<std::string> _string;
    // std::string counts bytes, not characters: a UTF-8 "é" has size 2.
    Core::OutputPin<CvxMatrixXd> _size;
};

class FilterSubString : public Core::Filter
{
public:
    explicit FilterSubString(const std::string& name);
    WEFT_BLOCK_TYPE(FilterSubString)
    void processData() override;

private:
    Core::InputPin<std::string> _in;
    Core::OutputPin<std::string> _out;
    // Counts from 0 in std::string terms, where a start equal to the size gives an empty text and
    // a larger one makes substr throw. A length past the end is cut: "abcde" from 3 with length 10
    // gives "de".
    Core::RangeProperty<int> _position;
    Core::RangeProperty<int> _length;
};

} // namespace Blocks
} // namespace Weft
