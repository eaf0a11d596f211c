/*
 * Sorts command line arguments into _options, a map from option name to its list of values, which
 * the getters then check and read. An option without values keeps an empty list, which is how a
 * flag differs from an absent name. Misuse is raised as Poco::InvalidArgumentException by the
 * getters, not while parsing.
 */
#include "Bench/CommandLineParser.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace
{

const QString Separator = QStringLiteral("--");
const QString OptionPrefix = QStringLiteral("--");
const QChar Quote = QLatin1Char('"');

[[noreturn]] void raise(const char* before, const QString& name, const char* after)
{
    throw Poco::InvalidArgumentException(before + name.toStdString() + after);
}

[[noreturn]] void raiseMustHaveValue(const QString& name)
{
    raise("Argument ", name, " must have value!");
}

[[noreturn]] void raiseMustBeUnique(const QString& name)
{
    raise("Argument ", name, " must be unique!");
}

} // namespace

void CommandLineParser::parse(const QStringList& args)
{
    QString current;
    bool afterSeparator = false;
    // Starts at 1 because the first entry is the program's own name.
    for (int i = 1; i < args.size(); ++i)
    {
        const QString& argument = args.at(i);
        if (afterSeparator)
        {
            _options[Separator].append(argument);
            continue;
        }
        if (argument == Separator)
        {
            // Tested before the prefix, which the separator also starts with. Everything after it
            // is kept as it stands under the key "--", even what looks like an option.
            _options[Separator] = QStringList();
            afterSeparator = true;
            continue;
        }
        if (argument.startsWith(OptionPrefix))
        {
            const QString body = argument.mid(OptionPrefix.size());
            const int equal = body.indexOf(QLatin1Char('='));
            // The name must not be empty and must hold no quote before the equal sign; otherwise
            // the whole body is taken as a name.
            if (equal > 0 && !body.leftRef(equal).contains(Quote))
            {
                QString value = body.mid(equal + 1);
                // A value of one lone quote is not quoted.
                if (value.size() >= 2 && value.startsWith(Quote) && value.endsWith(Quote))
                    value = value.mid(1, value.size() - 2);
                _options[body.left(equal)].append(value);
            }
            else
            {
                // A declared flag takes no following argument, any other name waits for one:
                // "--out a b" stores a under out and b under the empty name, but with out declared
                // as a flag both go under the empty name.
                current = _flags.contains(body) ? QString() : body;
                _options[body]; // a flag: present without values
            }
            continue;
        }
        _options[current].append(argument);
        current.clear();
    }
}

void CommandLineParser::parse(char** argv)
{
    QStringList args;
    // Relies on the null pointer that ends argv; a null argv gives no arguments.
    for (char** entry = argv; entry && *entry; ++entry)
        args.append(QString::fromUtf8(*entry));
    parse(args);
}

bool CommandLineParser::hasOption(const QString& name) const
{
    const auto found = _options.constFind(name);
    if (found == _options.constEnd())
        return false;
    // A name that was given a value is refused as a flag.
    if (!found->isEmpty())
        raise("Option ", name, " cannot accept value!");
    return true;
}

bool CommandLineParser::hasValue(const QString& name) const
{
    const auto found = _options.constFind(name);
    if (found == _options.constEnd())
        return false;
    if (found->isEmpty())
        raiseMustHaveValue(name);
    return true;
}

QString CommandLineParser::getValue(const QString& name) const
{
    const auto found = _options.constFind(name);
    if (found == _options.constEnd() || found->isEmpty())
        raiseMustHaveValue(name);
    if (found->size() > 1)
        raiseMustBeUnique(name);
    return found->first();
}

QString CommandLineParser::getValue(const QString& name, const QString& defaultValue) const
{
    const auto found = _options.constFind(name);
    // An option present without a value also falls back to the default, unlike in the overload
    // above, but several values still raise.
    if (found == _options.constEnd() || found->isEmpty())
        return defaultValue;
    if (found->size() > 1)
        raiseMustBeUnique(name);
    return found->first();
}

QStringList CommandLineParser::getValues(const QString& name) const
{
    const auto found = _options.constFind(name);
    // Absent gives an empty list, while present without a value raises.
    if (found == _options.constEnd())
        return QStringList();
    if (found->isEmpty())
        raiseMustHaveValue(name);
    return *found;
}

} // namespace Bench
