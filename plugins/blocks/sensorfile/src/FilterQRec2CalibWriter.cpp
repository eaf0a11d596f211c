/*
 * Writes the matrices on its input pins to a QRec2 calibration file as soon as a path is set. A
 * field keeps its default unless its pin holds a matrix of the right size, so a file can be saved
 * with inputs missing. Pin index and field index are the same number.
 */
#include "Weft/Blocks/SensorFile/FilterQRec2CalibWriter.h"

#include "Weft/Blocks/SensorFile/FileToWrite.h"
#include "Weft/Blocks/SensorFile/QRec2CalibFile.h"
#include "Weft/Blocks/SensorFile/QRec2Profile.h"
#include "Weft/Core/Weft.h"

#include <Poco/DateTime.h>

namespace Weft
{
namespace Blocks
{

FilterQRec2CalibWriter::FilterQRec2CalibWriter(const std::string& name)
    : Filter(name, true), _saveFile("Save File", &properties()), _version("Version", &properties())
{
    for (const std::string& pin : QRec2::calibPinNames())
        _pins.push_back(std::make_unique<Pin>(pin, this));
    setUpFileToWrite(_saveFile);
    // The path is not stored with the block's properties, as setting it is what starts a save.
    _saveFile.setIsSerializable(false);
    _saveFile.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterQRec2CalibWriter::saveFile));
    _version.set(1);
}

FilterQRec2CalibWriter::~FilterQRec2CalibWriter() = default;

void FilterQRec2CalibWriter::processData() {}

void FilterQRec2CalibWriter::saveFile()
{
    const std::string value = _saveFile.get();
    if (value.empty())
        return;
    QRec2CalibFile file;
    for (std::size_t i = 0; i < _pins.size(); ++i)
    {
        Pin& pin = *_pins[i];
        // With no value on the pin, the field is left at its default without a warning.
        if (!pin.updateData())
            continue;
        const CvxMatrixXd& matrix = pin.data(true);
        // Just the element count is compared: a 1x3 and a 3x1 matrix both pass for a field of 3.
        if (matrix.size() == QRec2CalibFile::fieldSize(i))
            file.setMatrix(i, matrix);
        else
            Core::Weft::log().warning()
                << "[" << getName() << "] \"" << pin.getName() << "\" holds " << matrix.size()
                << " values, " << QRec2CalibFile::fieldSize(i) << " expected: the default is saved";
    }
    const std::string path = absoluteFilePath(value);
    file.setDate(Poco::DateTime());
    file.setVersion(static_cast<std::uint16_t>(_version.get()));
    file.write(path);
}

} // namespace Blocks
} // namespace Weft
