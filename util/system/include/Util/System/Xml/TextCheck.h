// Whether a text can go into an XML file at all: well-formed UTF-8 made only
// of characters XML allows, even as character references. Both writers of
// the project's files check with it, so they refuse the same texts.
#pragma once

#include "Util/System/Export.h"

#include <string>

namespace Util
{
namespace System
{
namespace Xml
{

const long TextIsWritable = -1;
const long TextIsNotUtf8 = -2;

// TextIsWritable, TextIsNotUtf8 (also overlong forms, surrogates and values
// past U+10FFFF), or the code of the first character XML cannot hold.
UTIL_SYSTEM_API long findUnwritableText(const std::string& text);

} // namespace Xml
} // namespace System
} // namespace Util
