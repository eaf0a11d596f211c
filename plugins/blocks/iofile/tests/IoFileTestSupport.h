// What the file block tests share: the plug-in, matrices and the text of files.
#pragma once

#include "BlockTest/BlockHarness.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace IoFileTest
{

inline const char* const kPlugin = "WeftPluginIoFileInternal-1.2.0";

inline CvxMatrixXd matrix(Eigen::Index rows, Eigen::Index cols,
                          std::initializer_list<double> values)
{
    return BlockTest::matrix(rows, cols, values);
}

// The whole file, or nothing when it does not exist.
inline std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline bool fileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

} // namespace IoFileTest
