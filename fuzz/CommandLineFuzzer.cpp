// The launchers' command line on any arguments (the input split at NUL
// bytes): parsing never raises, every "--name" or "--name=value" given before
// a lone "--" is an option, and each question about an option answers or
// raises the invalid-argument exception.
#include "FuzzCheck.h"

#include "Bench/CommandLineParser.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

template <typename Ask> void ask(Ask question)
{
    try
    {
        question();
    }
    catch (const Poco::InvalidArgumentException&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList args{"program"};
    std::string arg;
    for (std::size_t i = 0; i <= size; ++i)
    {
        if (i == size || data[i] == 0)
        {
            args << QString::fromUtf8(arg.data(), static_cast<int>(arg.size()));
            arg.clear();
        }
        else
            arg.push_back(static_cast<char>(data[i]));
    }
    Bench::CommandLineParser parser;
    parser.parse(args);
    bool afterSeparator = false;
    for (int i = 1; i < args.size(); ++i)
    {
        const QString& given = args[i];
        if (afterSeparator)
            continue;
        if (given == "--")
        {
            afterSeparator = true;
            continue;
        }
        if (!given.startsWith("--"))
            continue;
        QString name = given.mid(2);
        // "--name=value" names the option before its first "=".
        const int equal = name.indexOf('=');
        if (equal > 0 && !name.left(equal).contains('"'))
            name = name.left(equal);
        // An option that also took values answers with the exception instead.
        bool present = true;
        ask([&] { present = parser.hasOption(name); });
        FUZZ_CHECK(present);
        ask([&] { parser.hasValue(name); });
        ask([&] { parser.getValue(name); });
        ask([&] { parser.getValue(name, "default"); });
        ask([&] { parser.getValues(name); });
    }
    return 0;
}
