/*
 * Checks a matrix of doubles whose copies share one block of elements until one of them is
 * written. Equal data() pointers are the evidence of sharing, since element values alone cannot
 * tell a shared block from a copied one. Those pointers are read through const access, because the
 * non-const data() and operator() count as writes and would detach the matrix being looked at.
 * Further tests cover row order, zero filling and refused indices and sizes.
 */
#include "Util/Scripting/ScriptMatrix.h"
#include "Util/Scripting/ScriptValue.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Util::Scripting::ScriptMatrix;
using Util::Scripting::ScriptValue;

namespace
{

const double twoByTwo[] = {1, 2, 3, 4};

TEST(ScriptMatrixTest, isRowMajor)
{
    const ScriptMatrix m(2, 3, std::vector<double>{1, 2, 3, 4, 5, 6}.data());
    EXPECT_EQ(m.size(), 6u);
    // Element (r, c) sits at r * 3 + c, so (0, 2) is index 2 and holds 3; stored by columns it
    // would be index 4 and read 5.
    EXPECT_EQ(m.get(0, 2), 3);
    EXPECT_EQ(m.get(1, 0), 4);
    EXPECT_EQ(m(1, 2), 6);
}

TEST(ScriptMatrixTest, madeWithoutDataIsZero)
{
    const ScriptMatrix m(3, 4);
    for (unsigned i = 0; i < m.size(); ++i)
        EXPECT_EQ(m.data()[i], 0.0) << i;
    EXPECT_FALSE(m.isEmpty());
    EXPECT_TRUE(ScriptMatrix(0, 4).isEmpty());
    EXPECT_TRUE(ScriptMatrix(4, 0).isEmpty());
}

TEST(ScriptMatrixTest, aWriteToACopyCopiesOnceAndLeavesTheOriginalAlone)
{
    ScriptMatrix original(2, 2, twoByTwo);
    ScriptMatrix copy(1, 1);
    copy = original;
    EXPECT_EQ(static_cast<const ScriptMatrix&>(copy).data(),
              static_cast<const ScriptMatrix&>(original).data())
        << "assignment shares the storage";

    copy.set(0, 0, 9);
    EXPECT_EQ(original.get(0, 0), 1);
    EXPECT_EQ(copy.get(0, 0), 9);
    // Taken after the first write, when copy has a block of its own; the three writes below must
    // keep this address.
    const double* own = static_cast<const ScriptMatrix&>(copy).data();
    EXPECT_NE(own, static_cast<const ScriptMatrix&>(original).data());

    copy.set(1, 1, 8);
    copy(0, 1) = 7;
    copy.data()[2] = 6;
    EXPECT_EQ(static_cast<const ScriptMatrix&>(copy).data(), own) << "no second copy";
    EXPECT_EQ(original.get(0, 1), 2);
    EXPECT_EQ(original.get(1, 0), 3);
    EXPECT_EQ(original.get(1, 1), 4);
}

TEST(ScriptMatrixTest, everyWritingAccessDetaches)
{
    const std::function<void(ScriptMatrix&)> writes[] = {
        [](ScriptMatrix& m) { m.set(1, 0, 5); },
        [](ScriptMatrix& m) { m(1, 0) = 5; },
        [](ScriptMatrix& m) { m.data()[2] = 5; },
    };
    for (const auto& write : writes)
    {
        // A fresh pair for each write: a copy detached in an earlier round would no longer share
        // and would hide an access that fails to detach.
        const ScriptMatrix original(2, 2, twoByTwo);
        ScriptMatrix copy(original);
        write(copy);
        EXPECT_EQ(original.get(1, 0), 3);
        EXPECT_EQ(copy.get(1, 0), 5);
    }
}

TEST(ScriptMatrixTest, readingAccessAndCloneDoNotShare)
{
    ScriptMatrix original(2, 2, twoByTwo);
    const ScriptMatrix shared(original);
    EXPECT_EQ(shared(1, 1), 4);
    EXPECT_EQ(shared.data(), static_cast<const ScriptMatrix&>(original).data());

    ScriptMatrix clone = original.clone();
    EXPECT_NE(static_cast<const ScriptMatrix&>(clone).data(),
              static_cast<const ScriptMatrix&>(original).data());
    clone.set(0, 0, 10);
    EXPECT_EQ(original.get(0, 0), 1);
}

TEST(ScriptMatrixTest, valuesShareTheStorageOfTheirMatrix)
{
    ScriptMatrix m(2, 2, twoByTwo);
    const ScriptValue value(m);
    const ScriptValue copy(value);
    EXPECT_EQ(copy.getMatrix().data(), static_cast<const ScriptMatrix&>(m).data());

    m.set(0, 0, 42);
    EXPECT_EQ(value.getMatrix().get(0, 0), 1) << "a write through the matrix detaches it";
    EXPECT_EQ(copy.getMatrix().get(0, 0), 1);
}

TEST(ScriptMatrixTest, refusesElementsOutsideTheRowsOrColumns)
{
    ScriptMatrix m(2, 3);
    const ScriptMatrix& cm = m;
    // In a 2x3 matrix (0, 3) has the flat index 3, below the size of 6, so a check of that index
    // alone would accept it and reach (1, 0).
    const std::pair<unsigned, unsigned> outside[] = {{0, 3}, {1, 3}, {2, 0}, {5, 5}};
    for (const auto& [r, c] : outside)
    {
        SCOPED_TRACE(std::to_string(r) + ", " + std::to_string(c));
        EXPECT_THROW(m.get(r, c), Poco::RangeException);
        EXPECT_THROW(cm(r, c), Poco::RangeException);
        EXPECT_THROW(m(r, c), Poco::RangeException);
        EXPECT_THROW(m.set(r, c, 1), Poco::RangeException);
    }
    EXPECT_THROW(ScriptMatrix(0, 0).get(0, 0), Poco::RangeException);
}

TEST(ScriptMatrixTest, aRefusedWriteCopiesNothing)
{
    const ScriptMatrix original(2, 2, twoByTwo);
    ScriptMatrix copy(original);
    // The index check has to come before the detach, or the failed call would leave copy with a
    // block of its own.
    EXPECT_THROW(copy.set(0, 2, 1), Poco::RangeException);
    EXPECT_EQ(static_cast<const ScriptMatrix&>(copy).data(), original.data());
}

TEST(ScriptMatrixTest, refusesAnElementCountBeyondItsSize)
{
    // 70000 * 70000 is 4900000000, beyond a 32-bit unsigned; wrapped around it would become
    // 605032704 and pass for a valid count.
    EXPECT_THROW(ScriptMatrix(70000, 70000), Poco::RangeException);
}

} // namespace
