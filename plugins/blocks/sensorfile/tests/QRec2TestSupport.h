// What the tests of the data logger's blocks share: the files they write,
// described as decode_qrec2.py decodes them, and the committed table of
// those descriptions.
#pragma once

#include "SensorFileTestSupport.h"

#include "Weft/Blocks/SensorFile/CalibEntries.h"
#include "Weft/Blocks/SensorFile/QRec2CalibFile.h"
#include "Weft/Blocks/SensorFile/QRec2Profile.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace SensorFileTest
{

inline std::string qrec2Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.15g", value);
    return text;
}

inline std::string qrec2Values(const CvxMatrixXd& values)
{
    std::string text;
    for (Eigen::Index i = 0; i < values.size(); ++i)
        text += (i ? " " : "") + qrec2Number(values.data()[i]);
    return text;
}

// A recording as decode_qrec2.py prints it, read with the library's reader.
inline std::string describeRecording(const std::string& path)
{
    SensorFile::SensorFileReader reader;
    reader.open(path, true);
    const SensorFile::SensorFileConfig config = reader.getConfig();
    std::string text = "frequency " + qrec2Number(config.getSampleFrequency()) + " calib " +
                       std::to_string(config.getCalibVersion()) + " entries " +
                       std::to_string(config.getCalibCount()) + "\n";
    for (unsigned i = 0; i < config.getCalibCount(); ++i)
    {
        const CvxMatrixXd value = Weft::Blocks::calibMatrix(config.getCalibData(i));
        text += "entry " + config.getCalibName(i) + " " + std::to_string(value.rows()) + "x" +
                std::to_string(value.cols()) + " " + qrec2Values(value) + "\n";
    }
    text += "columns";
    for (unsigned i = 0; i < config.getColumnCount(); ++i)
        text += " " + config.getColumn(i).getName() + ":" + config.getColumn(i).getTypeName();
    text += "\n";
    std::vector<double> record(config.getColumnCount());
    while (true)
    {
        for (double& value : record)
            reader.readDouble(value);
        if (reader.isEof())
            break;
        text += "record " +
                qrec2Values(Eigen::Map<const CvxMatrixXd>(
                    record.data(), 1, static_cast<Eigen::Index>(record.size()))) +
                "\n";
    }
    return text;
}

// A calibration file as decode_qrec2.py prints it, the date left out.
inline std::string describeCalibration(const std::string& path)
{
    Weft::Blocks::QRec2CalibFile file;
    file.read(path);
    std::string text = "calibration version " + std::to_string(file.getVersion()) + "\n";
    for (std::size_t i = 0; i < 6; ++i)
        text +=
            Weft::Blocks::QRec2::calibPinNames()[i] + " " + qrec2Values(file.getMatrix(i)) + "\n";
    return text;
}

// Copies a written file to the folder QREC2_KEEP_WRITTEN names, if set, for
// decode_qrec2.py.
inline void keepWritten(const std::string& path)
{
    if (const char* folder = std::getenv("QREC2_KEEP_WRITTEN"))
        Poco::File(path).copyTo(std::string(folder) + "/" + Poco::Path(path).getFileName());
}

// The committed descriptions, by file name.
inline std::map<std::string, std::string> writtenTable()
{
    Poco::FileInputStream stream(std::string(SENSOR_FILE_TEST_DIR) + "/data/qrec2_written.txt");
    std::map<std::string, std::string> table;
    std::string line;
    std::string* current = nullptr;
    while (std::getline(stream, line))
    {
        if (line.rfind("== ", 0) == 0)
            current = &table[line.substr(3)];
        else if (current)
            *current += line + "\n";
    }
    return table;
}

} // namespace SensorFileTest
