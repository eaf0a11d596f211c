// The file name of the compressed string blocks: its extension chooses the
// format, "gz" for gzip and "zlib" for the zlib format.
#pragma once

#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// For the name's validator: refuses a non-empty name of another extension
// (Poco::FileException "File extension must be zlib or gz") before anything
// changes; else switches the state flag off and lets it be set only with a
// name.
void acceptArchiveName(const Core::ValueProperty<bool>& state, const std::string& name);

bool isGzipName(const std::string& name);

} // namespace Blocks
} // namespace Weft
