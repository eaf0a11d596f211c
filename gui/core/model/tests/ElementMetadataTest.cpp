// Metadata of a block, its properties, buffers and constants read from a real
// help document; the readings of texts, flags, numbers and lists; font icons.
#include "Bench/ElementMetadata.h"
#include "Bench/FilterMetadata.h"
#include "Bench/HelpEngine.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::TestElement;

// Collects the Qt warnings written while it lives.
class WarningCatcher
{
public:
    // Installs the handler for the whole process. Qt hands back the former one, which the
    // destructor restores.
    WarningCatcher() { _previous = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(_previous); }

    // Qt takes a plain function as handler, with no object to go with it, so the list has to be
    // static. It outlives the catcher, and a test must clear it before counting.
    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }

private:
    // Messages of other types are dropped, so debug output stays silent while a catcher lives.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            warnings().append(message);
    }

    QtMessageHandler _previous;
};

// A block that answers from a plug-in's help document, as its factory would.
class HelpedBlock : public TestElement
{
public:
    HelpedBlock(const QString& name, HelpEngine& engine) : TestElement(name), _engine(engine) {}

    // Answers straight from the engine instead of asking the parent. For the block Gain, the key
    // "brief" is looked up as "filter[@name=Gain].brief".
    QString getHelpContent(const QString& key) const override
    {
        return _engine.getValue(path() + key);
    }
    QStringList getHelpKeys(const QString& key) const override
    {
        return _engine.getKeys(path() + key);
    }

private:
    QString path() const { return "filter[@name=" + getElementName() + "]."; }

    // Held by reference, so the engine must outlive the block.
    HelpEngine& _engine;
};

// Gain carries the irregular input on purpose: padding round the brief, flags in several
// spellings, a number with letters behind it and an empty entry amid the object files. Bare has no
// entries, to show the defaults. Odd holds an unknown operation and names a property that its
// block doesn't have.
const char* const Document = R"(<plugin>
<filter name="Gain">
  <brief>  Multiplies  </brief>
  <icon>dejavu.ttf U+0041</icon>
  <consumer>TRUE</consumer><producer>yes</producer><resetable>1</resetable><embeddable>0</embeddable>
  <sensor>true</sensor>
  <sensor-event-padding>12abc</sensor-event-padding>
  <header-file>gain.h</header-file>
  <object-file>a.o</object-file><object-file></object-file><object-file>c.o</object-file>
  <init-function><name>gain_init</name><property name="gain"/><buffer name="history"/>
    <constant name="size"/><property name="offset"/></init-function>
  <update-function><name>gain_update</name><inputpin name="in"/><outputpin name="out"/>
    <state name="s"/></update-function>
  <update-function><name>gain_reset</name><inputpin name="reset"/></update-function>
  <running-mode>sometimes</running-mode>
  <sensor-type>VLT_SENSOR_TYPE_GYROSCOPE</sensor-type>
  <sensor-format-property>format</sensor-format-property>
  <binary-wise-op>row</binary-wise-op>
  <function-name>mul</function-name>
  <state-from-property>gain</state-from-property>
  <constant name="size"><value>4</value><data-ctype>int32_t</data-ctype></constant>
  <buffer name="history"><data-ctype>float</data-ctype><vector-size>8</vector-size>
    <data-size>{generic}</data-size></buffer>
  <properties><property dynamicname="gain"><data-ctype>intq16_t</data-ctype>
    <fixed-point precision="16"/><scalar>true</scalar></property></properties>
</filter>
<filter name="Bare"/>
<filter name="Odd"><binary-wise-op>diagonal</binary-wise-op>
  <running-mode>embedded-only</running-mode>
  <sensor-type-property>kind</sensor-type-property></filter>
</plugin>)";

// Each test writes the document to its own temporary folder and loads it through the engine, so
// the readings go through real XML parsing.
class ElementMetadataTest : public ::testing::Test
{
protected:
    ElementMetadataTest()
    {
        QDir(_folder.path()).mkpath("help");
        QFile file(_folder.path() + "/help/BenchPluginGain.xml");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Document);
        // Closing flushes the text to disk. The engine reads the file by its path, so this must
        // come before load.
        file.close();
        // Tells the engine where to look, so it has to precede load. The setting is static and is
        // put back to empty in the destructor, before the folder is deleted.
        HelpEngine::setApplicationDirectory(_folder.path());
        engine.load("BenchPluginGain", "1.0.0", QString());
        gain.set(3);
        format.set("q16");
        block.setPropertyBag(&bag);
        // Comes after both the load and the bag: property elements read part of their help while
        // they are constructed, and without a bag none would be created.
        block.synchronizeProperties();
    }

    ~ElementMetadataTest() override { HelpEngine::setApplicationDirectory(QString()); }

    QTemporaryDir _folder;
    // Declared before the blocks, which keep a reference to it, as block is declared before the
    // metadata that keeps its address.
    HelpEngine engine;
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain{"gain", &bag};
    Weft::Core::ValueProperty<std::string> format{"format", &bag};
    HelpedBlock block{"Gain", engine};
    HelpedBlock bare{"Bare", engine};
    HelpedBlock odd{"Odd", engine};
    FilterMetadata metadata{&block};
};

TEST_F(ElementMetadataTest, BasicReadings)
{
    // The spaces round the text in the document are trimmed.
    EXPECT_EQ(metadata.getBrief(), "Multiplies");
    // "TRUE" and "1" count as true whatever the case of the letters. Other texts such as "yes"
    // count as false, as does a missing entry.
    const std::pair<const char*, bool> flags[] = {{"consumer", true},  {"producer", false},
                                                  {"resetable", true}, {"embeddable", false},
                                                  {"sensor", true},    {"missing", false}};
    for (const auto& flag : flags)
        EXPECT_EQ(metadata.getBool(flag.first), flag.second) << flag.first;
    // "12abc" isn't read as 12: a text that isn't wholly a number gives the caller's default, 7
    // here and 0 in getSensorEventPadding.
    EXPECT_EQ(metadata.getInt("sensor-event-padding", 7), 7);
    EXPECT_EQ(metadata.getSensorEventPadding(), 0);
    EXPECT_EQ(metadata.getInt("constant[@name='size'].value", -1), 4);
    // Reading a list stops at the first empty entry, so c.o behind the gap isn't reached. getCount
    // follows the same rule and gives 1.
    EXPECT_EQ(metadata.getObjectFiles(), QStringList{"a.o"});
    EXPECT_EQ(metadata.getCount("object-file"), 1);
    EXPECT_EQ(metadata.getCount("missing"), 0);
    EXPECT_EQ(metadata.getUpdateFunctions(), (QStringList{"gain_update", "gain_reset"}));
    EXPECT_EQ(metadata.getInitFunction(), "gain_init");
    EXPECT_EQ(metadata.getHeaderFile(), "gain.h");
}

TEST_F(ElementMetadataTest, IndexedKeys)
{
    // The index replaces each [*] in the key; a key without the mark gets the index appended.
    EXPECT_EQ(ElementMetadata::indexedKey("a[*].b[*]", 2), "a[2].b[2]");
    EXPECT_EQ(ElementMetadata::indexedKey("object-file", 0), "object-file[0]");
}

TEST_F(ElementMetadataTest, FunctionArguments)
{
    using M = FilterMetadata;
    // Arguments keep the order of the document across their kinds, so offset stays behind size and
    // isn't grouped with gain. That order is the argument order of the function.
    const M::Arguments init = {{M::PropertyArg, "gain"},
                               {M::BufferArg, "history"},
                               {M::ConstantArg, "size"},
                               {M::PropertyArg, "offset"}};
    EXPECT_EQ(metadata.getInitFunctionArgs(), init);
    // The state entry isn't one of the argument kinds and is left out.
    const M::Arguments update = {{M::InputPinArg, "in"}, {M::OutputPinArg, "out"}};
    EXPECT_EQ(metadata.getUpdateFunctionArgs(0), update);
    EXPECT_EQ(metadata.getUpdateFunctionArgs(1), (M::Arguments{{M::InputPinArg, "reset"}}));
    // The document has two update functions, so index 2 is past the end and gives an empty list,
    // not an error.
    EXPECT_TRUE(metadata.getUpdateFunctionArgs(2).isEmpty());
}

TEST_F(ElementMetadataTest, RunningModes)
{
    WarningCatcher catcher;
    WarningCatcher::warnings().clear();

    // An unknown mode falls back to host-only and logs a warning. A missing mode, as for Bare
    // below, gives the same result silently, so the count of warnings stays at one.
    EXPECT_EQ(metadata.getRunningMode(), HostOnlyRunningMode);
    ASSERT_EQ(WarningCatcher::warnings().size(), 1);
    EXPECT_TRUE(
        WarningCatcher::warnings()[0].startsWith("Unknown running-mode format: sometimes for "))
        << WarningCatcher::warnings()[0].toStdString();
    EXPECT_EQ(FilterMetadata(&bare).getRunningMode(), HostOnlyRunningMode);
    EXPECT_EQ(FilterMetadata(&odd).getRunningMode(), EmbeddedOnlyRunningMode);
    EXPECT_EQ(WarningCatcher::warnings().size(), 1);
}

TEST_F(ElementMetadataTest, SensorDescription)
{
    // The common prefix is cut off and the rest put in lower case: VLT_SENSOR_TYPE_GYROSCOPE
    // becomes gyroscope.
    EXPECT_EQ(metadata.getSensorType(), "gyroscope");
    // The document names a property, and the result is that property's current value on the block,
    // "q16", not the name "format".
    EXPECT_EQ(metadata.getSensorFormat(), "q16");
    // A sensor-type property that the block lacks is the block's own lookup error.
    EXPECT_THROW(FilterMetadata(&odd).getSensorType(), Poco::NotFoundException);
}

TEST_F(ElementMetadataTest, OperationsAndTheirErrors)
{
    EXPECT_EQ(metadata.getBinaryWiseOp(), FilterMetadata::RowWiseOp);
    EXPECT_EQ(metadata.getOperationName(), "mul");
    EXPECT_EQ(metadata.getOperationType(), FilterMetadata::FunctionOperation);
    // A missing wise operation is a normal case with a value of its own, while an unknown text
    // throws. The operation name and type have no such default and throw when missing.
    EXPECT_EQ(FilterMetadata(&bare).getBinaryWiseOp(), FilterMetadata::NoWiseOp);
    try
    {
        FilterMetadata(&odd).getBinaryWiseOp();
        ADD_FAILURE() << "diagonal accepted";
    }
    catch (const Poco::SyntaxException& e)
    {
        EXPECT_EQ(e.message(), "Unknown wise-operation value 'diagonal'");
    }
    EXPECT_THROW(FilterMetadata(&bare).getOperationName(), Poco::NotFoundException);
    EXPECT_THROW(FilterMetadata(&bare).getOperationType(), Poco::NotFoundException);
}

TEST_F(ElementMetadataTest, ValuesOfPropertiesBuffersAndConstants)
{
    const PropertyMetadata property = block.getProperty("gain").getMetadata();
    EXPECT_EQ(property.getDataType().getDataCType(), "intq16_t");
    // Taken from the precision attribute of the fixed-point entry. A value without that entry,
    // like the buffer below, gives -1.
    EXPECT_EQ(property.getDataType().getFixedPointPrecision(), 16);
    EXPECT_TRUE(property.getDataSize().isScalar());
    // Compared by address: the result is the block's own property element, found by the name in
    // the document.
    EXPECT_EQ(metadata.getStateFromProperty(), &block.getProperty("gain"));

    const BufferMetadata buffer = metadata.getBuffer("history");
    EXPECT_EQ(buffer.getDataType().getDataCType(), "float");
    EXPECT_EQ(buffer.getDataType().getFixedPointPrecision(), -1);
    // The size is kept as text, not converted to a number.
    EXPECT_EQ(buffer.getDataSize().getVectorSize(), "8");
    EXPECT_TRUE(buffer.getDataSize().hasGenericSize());

    EXPECT_EQ(metadata.getConstantValue("size"), "4");
    EXPECT_EQ(metadata.getConstantDataType("size").getDataCType(), "int32_t");
    EXPECT_EQ(block.getMetadata().getBrief(), "Multiplies");
}

TEST(OutputPinMetadataTest, InputPinNameOfAStaticValue)
{
    // The text must have both the "{input:" prefix and the closing brace. Anything else, such as a
    // plain number, gives an empty name, the same as an empty pin.
    const std::pair<const char*, const char*> cases[] = {
        {"{input:in}", "in"}, {"{input:}", ""}, {"{input:in", ""}, {"in}", ""}, {"3", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(OutputPinMetadata::extractInputPinName(c.first), c.second) << c.first;
}

TEST_F(ElementMetadataTest, FontIcons)
{
    // The alias has to be known before the icon is parsed. "dejavu.ttf" matches it without the
    // file ending, and "U+0041" gives the character 0x41, the letter A.
    ElementMetadata::registerFontIconAlias("dejavu", "DejaVu Sans");
    EXPECT_EQ(metadata.getFontIcon(), qMakePair(QChar(0x41), QString("DejaVu Sans")));

    WarningCatcher catcher;
    const struct
    {
        const char* text;
        const char* warning; // empty: none
    } refused[] = {
        {"", ""},
        {"dejavu.ttf f06e", "Invalid icon token format dejavu.ttf f06e"},
        {"dejavu.ttf 0x0", "Invalid icon token format dejavu.ttf 0x0"},
        {"dejavu.ttf 0xZZ", "Invalid icon token format dejavu.ttf 0xZZ"},
        {"dejavu.ttf", "Invalid icon format dejavu.ttf"},
        {"NoSuchFamily 0x41",
         "Not found icon font family name NoSuchFamily from format NoSuchFamily 0x41"},
    };
    for (const auto& c : refused)
    {
        // Cleared for each case, so one case's warning can't satisfy the next.
        WarningCatcher::warnings().clear();
        EXPECT_EQ(ElementMetadata::parseFontIcon(c.text), qMakePair(QChar(), QString())) << c.text;
        const QStringList expected = *c.warning ? QStringList{c.warning} : QStringList{};
        EXPECT_EQ(WarningCatcher::warnings(), expected) << c.text;
    }

    // Registering an alias again replaces its family. The empty one makes the same icon text yield
    // no family.
    ElementMetadata::registerFontIconAlias("dejavu", "");
    EXPECT_EQ(ElementMetadata::parseFontIcon("dejavu.ttf 0x41").second, QString());
}

} // namespace
} // namespace Bench
