// Names a block class's type: the class name, returned both by the static
// getTypeName() its factory asks and by the block's getType().
//
//   class FilterGain : public Weft::Core::Filter
//   {
//   public:
//       WEFT_BLOCK_TYPE(FilterGain)
//       ...
//   };
#pragma once

#define WEFT_BLOCK_TYPE(Name)                                                                      \
    static const char* getTypeName()                                                               \
    {                                                                                              \
        return #Name;                                                                              \
    }                                                                                              \
    const char* getType() const override                                                           \
    {                                                                                              \
        return getTypeName();                                                                      \
    }
