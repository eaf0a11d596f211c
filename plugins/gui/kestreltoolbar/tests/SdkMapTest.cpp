// The SDK registry: what it reads from and writes to the settings, and the
// VLTN_SDK_<NAME>_PATH variables it sets and takes back.
#include "ToolbarTestFixture.h"

#include "Bench/SdkMap.h"

#include <Poco/Exception.h>

#include <QSettings>
#include <QStringList>

#include <memory>

namespace Bench
{
namespace
{

using Items = std::vector<QStringList>;

// Checks SdkMap against the settings and the environment: load() fills it, save() writes it back,
// and exported entries appear as variables until they are removed or the map is destroyed. The
// store() and stored() helpers go to QSettings directly, so the tests see the stored layout
// without the map's help. Inner blocks end a map's life early to show what its destruction does to
// the variables.
class SdkMapTest : public Testing::ToolbarTestFixture
{
protected:
    static void store(const Items& items)
    {
        // One list element per SDK, itself a list of name and location, the same layout that
        // save() is checked for below.
        QVariantList list;
        for (const QStringList& item : items)
            list.append(item);
        QSettings().setValue(SdkMap::SettingsKey, list);
    }
    static Items stored()
    {
        Items items;
        for (const QVariant& item : QSettings().value(SdkMap::SettingsKey).toList())
            items.push_back(item.toStringList());
        return items;
    }
    static SdkEntry entry(const std::string& name, const std::string& location,
                          bool persistent = true)
    {
        return SdkEntry{name, location, persistent, 0, false};
    }
};

TEST_F(SdkMapTest, LoadKeepsTheFirstOfEachNameAndSaveWritesNameOrder)
{
    // A one-string item (never written by save) is skipped without reading past it.
    store({{"B", "/b"}, {"A", "/a"}, {"A", "/other"}, {"C"}});
    {
        // Destroyed at the end of this block, which must take back the variable of "B", still in
        // the map by then.
        SdkMap sdks;
        sdks.load(true);
        // Four stored items give two entries: the second "A" loses to the first, and "C" has no
        // location.
        ASSERT_EQ(2u, sdks.size());
        EXPECT_EQ("/a", sdks.get("A").sdkLocation);
        EXPECT_EQ("/b", sdks.get("B").sdkLocation);
        EXPECT_FALSE(sdks.contains("C"));
        EXPECT_EQ("/a", variable("VLTN_SDK_A_PATH"));
        EXPECT_EQ("/b", variable("VLTN_SDK_B_PATH"));

        sdks.save();
        EXPECT_EQ((Items{{"A", "/a"}, {"B", "/b"}}), stored());

        // The result tells whether the name was there, so the second call gives false.
        EXPECT_TRUE(sdks.remove("A"));
        EXPECT_FALSE(variable("VLTN_SDK_A_PATH"));
        EXPECT_FALSE(sdks.remove("A"));
    }
    EXPECT_FALSE(variable("VLTN_SDK_B_PATH"));

    // Without export nothing is published.
    SdkMap quiet;
    quiet.load(false);
    EXPECT_FALSE(quiet.get("B").isExported);
    EXPECT_FALSE(variable("VLTN_SDK_B_PATH"));
}

TEST_F(SdkMapTest, AddRefusesDuplicatesAndNeverSavesTheToolbarsOwn)
{
    SdkMap sdks;
    SdkEntry first = entry("my sdk-2.1", "/first");
    // add() must clear this flag: an entry in the registry is no longer a pending change.
    first.changeFlags = SdkEntry::Added;
    EXPECT_TRUE(sdks.add(first, true));
    EXPECT_EQ(0u, sdks.get("my sdk-2.1").changeFlags);
    // The name is put in upper case, and space, hyphen and dot each become an underscore.
    EXPECT_EQ("/first", variable("VLTN_SDK_MY_SDK_2_1_PATH"));

    EXPECT_FALSE(sdks.add(entry("my sdk-2.1", "/second"), true));
    EXPECT_EQ("/first", sdks.get("my sdk-2.1").sdkLocation);
    EXPECT_EQ("/first", variable("VLTN_SDK_MY_SDK_2_1_PATH"));

    // The tool bar's own SDK: published, never stored.
    EXPECT_TRUE(sdks.add(entry("kit", "/kit", false), true));
    EXPECT_EQ("/kit", variable("VLTN_SDK_KIT_PATH"));
    sdks.save();
    EXPECT_EQ((Items{{"my sdk-2.1", "/first"}}), stored());

    // An entry marked exported is exported even without the flag.
    SdkEntry marked = entry("marked", "/m");
    marked.isExported = true;
    EXPECT_TRUE(sdks.add(marked, false));
    EXPECT_EQ("/m", variable("VLTN_SDK_MARKED_PATH"));

    try
    {
        // Must throw; the failure after it is reached only when it does not.
        sdks.get("none");
        ADD_FAILURE() << "found";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ("SDK 'none' not found in map.", e.message());
    }
}

TEST_F(SdkMapTest, ACopyNeverTakesBackTheOriginalsVariables)
{
    SdkMap sdks;
    sdks.add(entry("A", "/a"), true);
    {
        // The copy's entries are not marked exported, so neither its remove() nor its destruction
        // may touch the variable.
        SdkMap copy(sdks);
        EXPECT_TRUE(copy.contains("A"));
        EXPECT_FALSE(copy.get("A").isExported);
        copy.remove("A");
        EXPECT_EQ("/a", variable("VLTN_SDK_A_PATH"));
    }
    EXPECT_EQ("/a", variable("VLTN_SDK_A_PATH"));
    EXPECT_TRUE(sdks.get("A").isExported);
}

} // namespace
} // namespace Bench
