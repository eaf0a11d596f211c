/*
 * Finds a free name by counting up the number at the end of the proposed one. The set overloads
 * wrap their set in a predicate and share the same search. Nothing is reserved, so a caller must
 * record each result before asking for the next name.
 */
#include "Bench/UniqueName.h"

#include <string>

namespace Bench
{
namespace
{

// Decimal text arithmetic: a trailing number of any length neither
// overflows nor wraps round to a name that may be taken.
void increment(std::string& digits)
{
    // Carries from the right: "199" becomes "200". If every digit was 9, the loop leaves zeros and
    // a 1 goes in front, so "99" becomes "100".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
    {
        if (*it != '9')
        {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

QString makeUniqueName(const QString& proposed, const NameTaken& isTaken)
{
    if (!isTaken(proposed))
        return proposed;
    int start = proposed.size();
    while (start > 0 && proposed.at(start - 1).isDigit())
        --start;
    const QString base = proposed.left(start);
    std::string number;
    // The 1 stands for the unnumbered name itself and is raised before use: a taken "Gain" leads
    // to "Gain2".
    if (start == proposed.size())
        number = "1";
    else
    {
        // Any decimal digit, ASCII or not, is written back in ASCII without leading zeros.
        for (int i = start; i < proposed.size(); ++i)
        {
            const char digit = static_cast<char>('0' + proposed.at(i).digitValue());
            if (number.empty() && digit == '0')
                continue;
            number += digit;
        }
        if (number.empty())
            number = "0";
    }
    // Dropping zeros can give a new name, which is tested before counting: "Gain007" tries
    // "Gain7", then "Gain8".
    QString candidate = start == proposed.size() ? proposed : base + QString::fromStdString(number);
    while (isTaken(candidate))
    {
        increment(number);
        candidate = base + QString::fromStdString(number);
    }
    return candidate;
}

QString makeUniqueName(const QString& proposed, const QSet<QString>& taken)
{
    return makeUniqueName(proposed, [&taken](const QString& name) { return taken.contains(name); });
}

QString makeUniqueElementName(const QString& typeName, const QString& proposed,
                              const NameTaken& isTaken)
{
    // A type name ending in a digit is not counted up directly: "Log10" leads to "Log10#1", not to
    // "Log11", which could pass for another type.
    if (!typeName.isEmpty() && typeName.back().isDigit() && proposed == typeName &&
        isTaken(proposed))
        return makeUniqueName(proposed + "#1", isTaken);
    return makeUniqueName(proposed, isTaken);
}

QString makeUniqueElementName(const QString& typeName, const QString& proposed,
                              const QSet<QString>& taken)
{
    return makeUniqueElementName(typeName, proposed,
                                 [&taken](const QString& name) { return taken.contains(name); });
}

} // namespace Bench
