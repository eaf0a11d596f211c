// The two text files of a confusion matrix: counts as "%6i ", ratios as
// "%6.3f ", each element after a tab, one line per row, then an empty line.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <string>

namespace Classification
{

std::string absoluteMatrixText(const CvxMatrixXd& counts);
std::string relativeMatrixText(const CvxMatrixXd& ratios);

// Writes each text to its path through a temporary file in the same folder,
// renamed over the path at the end. Both temporary files are made before
// either is written, so a path that cannot be written leaves both files as
// they were. Returns an empty text, or what went wrong, naming the path.
std::string writeBoth(const std::string& firstPath, const std::string& firstText,
                      const std::string& secondPath, const std::string& secondText);

} // namespace Classification
