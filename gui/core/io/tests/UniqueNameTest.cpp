// Unique names for new elements among their siblings.
#include "Bench/UniqueName.h"

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

struct UniqueCase
{
    const char* label;
    QString type; // empty: makeUniqueName
    QString proposed;
    QSet<QString> taken;
    QString expected;
};

TEST(UniqueNameTest, ClashingNamesGetANumber)
{
    const QString arabicThree = QString(QChar(0x0663));
    const UniqueCase cases[] = {
        {"free name", "", "Slide", {"Other"}, "Slide"},
        {"taken name gets 2", "", "Slide", {"Slide"}, "Slide2"},
        {"then 3", "", "Slide", {"Slide", "Slide2"}, "Slide3"},
        {"trailing number raised", "", "Gain10", {"Gain10"}, "Gain11"},
        {"leading zeros dropped", "", "x02", {"x02"}, "x2"},
        {"free name with digits kept", "", "x02", {"x2"}, "x02"},
        {"digits carry", "", "Gain99", {"Gain99", "Gain100"}, "Gain101"},
        {"element type ending in a digit", "Atan2", "Atan2", {"Atan2"}, "Atan2#1"},
        {"then #2", "Atan2", "Atan2", {"Atan2", "Atan2#1"}, "Atan2#2"},
        {"other name of that type", "Atan2", "Norm", {"Norm"}, "Norm2"},
        {"free type name", "Atan2", "Atan2", {}, "Atan2"},
        {"type without digit", "Gain", "Gain", {"Gain"}, "Gain2"},
        {"non-ASCII digit read as its value", "", "x" + arabicThree, {"x" + arabicThree}, "x3"},
        {"number too long for any integer",
         "",
         "x99999999999999999999",
         {"x99999999999999999999"},
         "x100000000000000000000"},
    };
    for (const UniqueCase& c : cases)
    {
        const QString result = c.type.isEmpty()
                                   ? makeUniqueName(c.proposed, c.taken)
                                   : makeUniqueElementName(c.type, c.proposed, c.taken);
        EXPECT_EQ(c.expected.toStdString(), result.toStdString()) << c.label;
        if (result != c.proposed)
        {
            EXPECT_FALSE(c.taken.contains(result)) << c.label;
        }
    }
}

} // namespace
} // namespace Bench
