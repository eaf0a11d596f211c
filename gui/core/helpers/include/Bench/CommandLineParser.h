// Splits a launcher's arguments into named options, each with its list of
// values, and answers strict questions about them. Only "--" starts an
// option, so an absolute path is an ordinary argument. Plain arguments that
// follow no option are the values of the option with the empty name; the
// arguments after a lone "--" are the values of "--", untouched. A name
// declared a flag takes no values: a plain argument after it is positional.
#pragma once

#include "Bench/Export.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Bench
{

class BENCH_CORE_API CommandLineParser
{
public:
    // Adds the options of args to those already parsed; args[0] (the
    // program) is skipped. Never raises: misuse shows when options are asked.
    void parse(const QStringList& args);
    // argv is null-terminated; every entry is decoded as UTF-8.
    void parse(char** argv);
    // Names that never take a value; set before parse.
    void setFlags(const QStringList& names) { _flags = names; }

    // The queries raise Poco::InvalidArgumentException when the option is
    // used against its kind (a flag with a value, an option without one, or
    // one value asked of several).
    bool hasOption(const QString& name) const;
    bool hasValue(const QString& name) const;
    QString getValue(const QString& name) const;
    QString getValue(const QString& name, const QString& defaultValue) const;
    QStringList getValues(const QString& name) const;

private:
    QMap<QString, QStringList> _options;
    QStringList _flags;
};

} // namespace Bench
