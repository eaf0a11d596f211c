// Pins of one value type made in a plug-in loaded with local symbols link to
// the program's own pins: types compare by name, not by type_info identity.
#include "fixtures/pin_record_block/PinRecord.h"

#include "TestSupport.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

using namespace Weft::Core;

namespace
{

// Owns the loaded library. It must outlive whatever was made through create, because that code is
// unmapped by dlclose.
struct Module
{
    Module()
    {
        handle = dlopen(TestSupport::modulePath("PinRecordBlock").c_str(), RTLD_NOW | RTLD_LOCAL);
        // Throwing from the constructor means that the destructor does not run, so dlclose is not
        // called on a null handle.
        if (!handle)
            throw Poco::LibraryLoadException(dlerror());
        create = reinterpret_cast<CreateRecordBlock>(dlsym(handle, "createRecordBlock"));
        destroy = reinterpret_cast<DestroyRecordBlock>(dlsym(handle, "destroyRecordBlock"));
    }
    ~Module() { dlclose(handle); }

    void* handle = nullptr;
    CreateRecordBlock create = nullptr;
    DestroyRecordBlock destroy = nullptr;
};

struct Owner : PinManager
{
    Owner() : PinManager("Test", true) {}
    void processData() override {}
};

TEST(PinTypeAcrossLibrariesTest, RecordsTravelThroughAPluginBlock)
{
    // Declared first and so destroyed last, after the pins and the block.
    Module module;
    ASSERT_TRUE(module.create && module.destroy);
    Owner owner;
    OutputPin<PinRecord> out("out", &owner);
    InputPin<PinRecord> in("in", &owner);
    {
        // The plug-in's own destroy function is the deleter, so the block is freed by the library
        // that made it.
        std::unique_ptr<PinManager, DestroyRecordBlock> block(module.create("Plugin"),
                                                              module.destroy);
        AbstractInputPin& pluginIn = block->getInputPin("in");
        AbstractOutputPin& pluginOut = block->getOutputPin("out");
        EXPECT_EQ(pluginIn.getType(), out.getType());

        out.addTarget(pluginIn);
        pluginOut.addTarget(in);
        out.data() = PinRecord{41, "sample"};
        out.flush(7.0);
        // No flow runs here, so the pass is made by hand. It takes the record with id 41 and sends
        // it on with id 42, keeping the label and the time 7.0.
        block->processData();
        ASSERT_TRUE(in.updateData());
        EXPECT_EQ(in.getWhen(), 7.0);
        const PinRecord& got = in.data(true);
        EXPECT_EQ(got.id, 42);
        EXPECT_EQ(got.label, "sample");

        // Matching by name must still refuse a different type: int does not fit a PinRecord input.
        OutputPin<int> other("other", &owner);
        EXPECT_THROW(other.addTarget(pluginIn), Poco::DataFormatException);
    }
    // The plug-in's pins unlinked themselves when its block went.
    EXPECT_FALSE(out.isAttached());
    EXPECT_FALSE(in.isAttached());
}

} // namespace
