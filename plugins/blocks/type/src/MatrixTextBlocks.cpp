/*
 * Two configurable blocks convert between text and matrix values, with pin and property names
 * supplied by the caller. The reader takes the size from its properties, from the text, or leaves
 * it to a parsing function handed in at construction. The writer keeps a prepared format that is
 * rebuilt when a layout property changes, so a pass only has to print.
 */
#include "Weft/Blocks/MatrixTextBlocks.h"

#include "Weft/Blocks/IntRange.h"
#include "Weft/Blocks/MatrixText.h"

#include <Poco/Exception.h>

#include <initializer_list>

namespace Weft
{
namespace Blocks
{

MatrixTextReader::MatrixTextReader(const std::string& name, const Names& names, AutoRead autoRead)
    : Filter(name, true), _input(names.input, this), _output(names.output, this),
      _readSize(names.readSize, &properties()), _autoSize(names.autoSize, &properties()),
      _rows(names.rows, &properties()), _cols(names.cols, &properties()), _autoRead(autoRead)
{
    _readSize.set(false);
    _autoSize.set(false);
    setIntRange(_rows, 0, 65535, 3);
    setIntRange(_cols, 0, 65535, 3);
    // The callbacks are installed after the starting values, so one explicit call below brings the
    // locks in line with them.
    const Core::AbstractProperty::ChangeCallback writability(this,
                                                             &MatrixTextReader::updateWritability);
    _readSize.setCallback(writability);
    _autoSize.setCallback(writability);
    updateWritability();
}

void MatrixTextReader::updateWritability()
{
    updateSizeWritability(_readSize, _autoSize, _rows, _cols);
}

void MatrixTextReader::processData()
{
    if (!_input.updateData())
        return;
    const bool readSize = _readSize.get();
    const bool autoSize = _autoSize.get();
    const int cols = _cols.get();
    const int rows = _rows.get();
    const double when = _input.getWhen();
    const std::string& text = _input.data(true);
    try
    {
        // Automatic sizing is tested first, so it wins should both switches be on; the size
        // properties and readSize then play no part.
        if (autoSize)
        {
            const AutoResult result = _autoRead(text, _read, getName());
            // Refused ends the pass with nothing sent. Read swaps the parsed matrix into the
            // output, which leaves the old output's storage in _read for the next parse. Any other
            // result still flushes, with the output matrix as it stood.
            if (result == AutoResult::Refused)
                return;
            if (result == AutoResult::Read)
                _output.data().swap(_read);
        }
        else if (!readSizedMatrix(text, readSize, rows, cols, _output.data(), getName()))
            return;
    }
    catch (const Poco::Exception&)
    {
        // A Poco exception raised while parsing ends the pass before the flush, so such a text
        // sends nothing downstream.
        return;
    }
    _output.flush(when);
}

MatrixTextWriter::MatrixTextWriter(const std::string& name, const Setup& setup)
    : Filter(name, true), _input(setup.input, this), _output(setup.output, this),
      _precision(setup.precision, &properties()), _align(setup.align, &properties()),
      _coeffSeparator(setup.coeffSeparator, &properties()),
      _rowSeparator(setup.rowSeparator, &properties()), _rowPrefix(setup.rowPrefix, &properties()),
      _rowSuffix(setup.rowSuffix, &properties()), _matPrefix(setup.matPrefix, &properties()),
      _matSuffix(setup.matSuffix, &properties()), _writeSize(setup.writeSize, &properties()),
      _emptyAsWritten(setup.emptyAsWritten)
{
    setIntRange(_precision, setup.minPrecision, setup.maxPrecision, 7);
    // The order matters: rebuildFormat takes index 1, the padded label, to mean aligned columns.
    _align.addChoice(setup.packedLabel);
    _align.addChoice(setup.paddedLabel);
    _align.set(0);
    _coeffSeparator.set(" ");
    // The property holds a backslash and the letter n, because layout texts go through
    // unescapeText when the format is built.
    _rowSeparator.set("\\n");
    _rowPrefix.set("");
    _rowSuffix.set("");
    _matPrefix.set("");
    _matSuffix.set("");
    _writeSize.set(false);
    const Core::AbstractProperty::ChangeCallback rebuild(this, &MatrixTextWriter::rebuildFormat);
    // _writeSize is not in this list because processData reads it afresh on each pass and it is no
    // part of the format.
    for (const Core::AbstractProperty* property :
         std::initializer_list<const Core::AbstractProperty*>{
             &_precision, &_align, &_coeffSeparator, &_rowSeparator, &_rowPrefix, &_rowSuffix,
             &_matPrefix, &_matSuffix})
        property->setCallback(rebuild);
    rebuildFormat();
}

void MatrixTextWriter::rebuildFormat()
{
    const MatrixTextLayout layout{_coeffSeparator.get(), _rowSeparator.get(), _rowPrefix.get(),
                                  _rowSuffix.get(),      _matPrefix.get(),    _matSuffix.get()};
    _format = makeMatrixTextFormat(_precision.get(), _align.get() == 1, layout);
    // Joined from the texts as typed, with escapes left unresolved, unlike the format above.
    _emptyText = layout.matPrefix + layout.matSuffix;
}

void MatrixTextWriter::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    // With a null text, an empty matrix goes through the Eigen format like any other.
    printMatrixText(_output.data(), value, _format, _writeSize.get(),
                    _emptyAsWritten ? &_emptyText : nullptr);
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
