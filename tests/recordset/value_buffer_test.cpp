/*
 * Checks the buffers that hold field values, from a single buffer up to a grid cell. The first
 * tests set a Variant and read it back as value and as display text, including the limits of fixed
 * room, number ranges and binary data. TBufferedField then plays a field with a current and an old
 * value, which a state holder copies and writes back. TColumn plays a grid column that passes
 * requests for interfaces on to a recordset, so that a display buffer can fetch its cell through
 * it.
 */
#include "foundation/operations.h"
#include "foundation/streams/memory_buffer.h"
#include "platform/rtl/text/numbers.h"
#include "recordset/fields/display_value_buffer.h"
#include "recordset/fields/state_holders.h"
#include "tests/recordset/sample_source.h"

namespace qx::test {
namespace {

// Gives the tests the same constructor arguments throughout, so that cases differ only in class
// and data type.
template <class Buffer = TQXValueBuffer>
Owned<Buffer> MakeBuffer(TQXFieldDataType type) {
    return New<Buffer>(nullptr, type, false, true, false);
}

/// A text buffer with eight bytes of room, as a bound column has.
class TBoundBuffer : public TQXValueBuffer {
    QX_CLASS(TBoundBuffer, TQXValueBuffer);

public:
    // The length last passed to SetDataLength. It starts at a number that is no length, so a call
    // that never came shows up.
    int length = -2;

private:
    bool IsFixedBufferSize() const override { return true; }
    // Text that is set gets seven of these bytes, as the eighth is kept for the terminator. Raw
    // writes may use all eight.
    int CalculateBufferSize() const override { return 8; }
    void SetDataLength(int value) override { length = value; }
};

TEST(ValueBuffer, GivesBackTheTrueValueOfEveryType) {
    const std::string guid = "{DB81F896-A3C3-4E00-BE3A-98A594A2B7CC}";
    // Holds the type, the value set, and the expected display text. The numbers sit at the edges:
    // 4000000000 is too large for a signed 32-bit number, and the largest UInt64 is given as text.
    // The date is 36525 days after 12/30/1899.
    const std::tuple<TQXFieldDataType, Variant, std::string> cases[] = {
        {fdtBoolean, true, "True"},
        {fdtInt8, -1, "-1"},
        {fdtUInt16, 65535, "65535"},
        {fdtUInt32, 4000000000, "4000000000"},
        {fdtInt64, -5, "-5"},
        {fdtInt64, 5000000000, "5000000000"},
        {fdtUInt64, "18446744073709551615", "18446744073709551615"},
        {fdtSingle, 0.5, "0.5"},
        {fdtDate, TDateTime(36525), "12/31/1999"},
        {fdtString, "", ""},
        {fdtMemo, "é", "é"},
        {fdtWideString, Variant::OleStr("😀"), "😀"},
        {fdtGUID, guid, guid},
    };
    for (const auto& [type, value, text] : cases) {
        for (const auto& buffer : {MakeBuffer(type), Owned<TQXValueBuffer>(MakeBuffer<TQXFieldStateBuffer>(type))}) {
            // A new buffer is null, which differs from the empty string among the cases.
            EXPECT_TRUE(buffer->GetValue().IsNull());
            buffer->SetValue(value);
            const auto copy = MakeBuffer(type);
            copy->AssignFromIntf(buffer);
            EXPECT_EQ(copy->GetValue(), value) << text;
            // Equal values are not enough, as Variants of different types can compare equal. An
            // Int64 field gives -5 back as the type of a plain int, and 5000000000 as that of a
            // 64-bit one.
            EXPECT_EQ(copy->GetValue().Type(), value.Type()) << text;
            EXPECT_EQ(copy->GetDisplayText(), text);
            EXPECT_TRUE(copy->GetModified());

            // The copy still holds the earlier value, so this shows that assigning a null clears
            // the target.
            buffer->SetValue(Null);
            copy->AssignFromIntf(buffer);
            EXPECT_EQ(copy->GetDisplayText(), "");
        }
    }
}

TEST(ValueBuffer, RefusesANumberThatDoesNotFitAndKeepsTheOldOne) {
    const auto buffer = MakeBuffer(fdtInt16);
    buffer->SetValue(7);
    // Int16 ends at 32767. The check has to come before the store, or the old 7 would be lost.
    EXPECT_EQ(ThrownMessage<EVariantError>([&] { buffer->SetValue(70000); }),
              "The value 70000 does not fit the field data type Int16");
    EXPECT_EQ(buffer->GetValue(), 7);
}

TEST(ValueBuffer, AFixedOneCutsTextBetweenCharactersAndReadsNoFurtherThanItsData) {
    const auto buffer = MakeBuffer<TBoundBuffer>(fdtString);
    // The é takes two bytes in UTF-8, so the text needs eight, one more than the seven available.
    // Cutting at seven would leave half a character, so the whole é goes.
    buffer->SetValue("123456é");
    EXPECT_EQ(buffer->GetValue(), "123456");
    buffer->SetValue("1234567890");
    EXPECT_EQ(buffer->length, 7);
    // The raw write fills the buffer and leaves no room for a terminator, so reading has to stop
    // at the eighth byte by count.
    EXPECT_EQ(buffer->WriteAt(0, "abcdefgh", 8, nullptr), S_OK);
    EXPECT_EQ(buffer->GetValue(), "abcdefgh");
    EXPECT_TRUE(Failed(buffer->SetSize(9)));
}

TEST(ValueBuffer, BinaryDataIsKnownByItsSizeAndItsHeader) {
    const auto buffer = MakeBuffer(fdtBinary);
    // Two bytes of binary data read as a signed little-endian number: FE FF is 0xFFFE, which is
    // -2.
    buffer->SetValue(std::string("\xFE\xFF"));
    EXPECT_EQ(buffer->GetValue(), -2);
    // The header is 16 bytes and "anything" adds 8, together 24. With 23 the same header no longer
    // counts as compressed data.
    const std::string header = *HexToBin("96F881DBC3A3004EBE3A98A594A2B7CC") + "anything";
    buffer->SetValue(header);
    EXPECT_TRUE(buffer->DataIsCompressed());
    buffer->SetValue(header.substr(0, 23));
    EXPECT_FALSE(buffer->DataIsCompressed());
    // Data of this size has no number form, so the value is Empty, not Null, and only the display
    // text tells that something is there.
    EXPECT_TRUE(buffer->GetValue().IsEmpty());
    EXPECT_EQ(buffer->GetDisplayText(), "<Binary Data, Size: 23>");
}

TEST(DataTypes, GiveWidthsAndConversions) {
    EXPECT_EQ(QXFieldDisplayWidth(fdtInt8, 0), 20);
    EXPECT_EQ(QXFieldDisplayWidth(fdtWideString, 10), 30);
    EXPECT_EQ(QXFieldDisplayWidth(fdtString, 0), 180);
    // A size of 0 and a huge one give the same width, so a huge column size cannot overflow it.
    EXPECT_EQ(QXFieldDisplayWidth(fdtString, 2000000000), 180);
    EXPECT_EQ(QXFieldEditLength(fdtGUID, 0), 40);
    // The thousands separator is skipped, and reading stops at the text after the number.
    EXPECT_EQ(ConvertStringToFieldType("-1,200 kg", fdtInt16), -1200);
    EXPECT_EQ(QXDataTypeOfVarType(varCurrency, ""), fdtDouble);
    EXPECT_EQ(QXDataTypeOfVarType(0x1000 | varInteger, ""), fdtInt32);  // Only the low 12 bits name the type.
    EXPECT_THROW(QXDataTypeOfVarType(varArray | varByte, ""), Exception);
    EXPECT_THROW(QXDataTypeOfVarType(0x4000 | varInteger, ""), Exception);  // By reference.
    EXPECT_THROW(ConvertStringToFieldType("x", fdtMemo), Exception);
}

/// A field with the buffers that a test gives it, and no others.
class TBufferedField : public Implements<TObject, IQXGetName, IQXGetValueDefinition, IQXGetValueBufferIntf> {
    QX_CLASS(TBufferedField, TObject);

public:
    std::string GetName() const override { return "F"; }
    TQXFieldDataType GetDataType() const override { return type; }
    TQXAllowNullValues GetNullValuesAllowed() const override { return TQXAllowNullValues::nvNullValuesAllowed; }
    bool GetUpdatable() const override { return true; }
    HRESULT GetValueBufferIntf(int instance, const IntfOut& intf) override {
        // A buffer that was never given answers E_FAIL, which tells the caller that the field
        // lacks this value. An instance other than 0 or 1 throws from at().
        return buffers.at(instance) ? buffers.at(instance)->QueryInterface(intf) : E_FAIL;
    }
    /// Gives the field a buffer of its type that holds `value`.
    TQXValueBuffer& Hold(TQXValueBufferInstance instance, const Variant& value) {
        // The buffer takes its data type now, so set `type` before calling this. A second call for
        // the same instance replaces the buffer, so do not keep the earlier reference.
        auto& buffer = buffers.at(Ord(instance)) = MakeBuffer(type);
        buffer->SetValue(value);
        return *buffer;
    }

    // Only for an instance that Hold has filled, as the pointer is not checked.
    TQXValueBuffer& Buffer(TQXValueBufferInstance instance) const { return *buffers.at(Ord(instance)); }

    TQXFieldDataType type = fdtString;
    std::array<Owned<TQXValueBuffer>, 2> buffers;
};

// A saved field state writes back only the values that its field had, and keeps each in a buffer made for the type of
// the field it saved last.
TEST(FieldState, KeepsTheBuffersOfItsFieldOnly) {
    const auto text = New<TBufferedField>();
    // Only the current value exists here. The state therefore has no old value to write, and the
    // "old" of the other field has to remain.
    text->Hold(vbiValue, "new");
    const auto state = New<TQXFieldStateHolder>(text.get());
    const auto edited = New<TBufferedField>();
    edited->Hold(vbiValue, "typed");
    edited->Hold(vbiOldValue, "old");
    state->AssignToIntf(edited.get());
    EXPECT_EQ(VarToStr(edited->Buffer(vbiValue).GetValue()), "new");
    EXPECT_EQ(VarToStr(edited->Buffer(vbiOldValue).GetValue()), "old");

    const auto blob = New<TBufferedField>();
    blob->type = fdtBinary;
    blob->Hold(vbiValue, Variant::Bytes(std::string(1000, 'b')));
    // A buffer that holds Null is not the same as no buffer: the state has to copy it as a null.
    blob->Hold(vbiOldValue, Null);
    state->AssignFromIntf(blob.get());
    for (const auto instance : {vbiValue, vbiOldValue}) {
        const auto& kept = state->ValueBuffer(instance);
        EXPECT_EQ(kept.GetDataType(), fdtBinary);
        // The alignment shows that the kept buffers were rebuilt for binary data, not reused from
        // the text field.
        EXPECT_EQ(Query<IQXMemoryBuffer>(&kept)->GetAllocAlignment(),
                  Query<IQXMemoryBuffer>(&blob->Buffer(instance))->GetAllocAlignment());
    }
    EXPECT_EQ(state->ValueBuffer(vbiValue).GetValue(), blob->Buffer(vbiValue).GetValue());
    EXPECT_TRUE(state->ValueBuffer(vbiOldValue).IsNull());
}

/// The column "Name" of a grid whose first visible row is 2.
class TColumn : public Implements<TObject, IQXGetName, IQXGetOffset> {
    QX_CLASS(TColumn, TObject);

public:
    std::string GetName() const override { return "Name"; }
    int GetOffset() const override { return 2; }
    TRows* rows = nullptr;

private:
    // The column answers for its name and offset, and the recordset for the interfaces passed on
    // here. `rows` has to be set before a cell uses the column.
    bool FindDelegatedInterface(const IntfOut& intf) override { return rows->GetInterface(intf); }
};

using DisplayBuffer = RecordsetTest;

TEST_F(DisplayBuffer, ReadsItsCellOnceAndThenNeedsTheRecordsetNoMore) {
    const auto column = New<TColumn>();
    column->rows = &Open();
    // Row 1 of the grid plus the offset of 2 is the third record, "c".
    const auto cell = New<TQXDisplayValueBuffer>(column, 1, TQXDisplayValues{bvValue, bvDisplayText}, true, false);
    // The default passed is the opposite of the expected answer, here and below, so the answer
    // must come from the cell itself.
    EXPECT_TRUE(QXAskBoolean(cell, bvDataFetchNeeded, false));
    QXCheckExecOperation(cell, opFetchData);
    EXPECT_FALSE(QXAskBoolean(cell, bvDataFetchNeeded, true));

    // Moves the recordset away after the fetch. The cell still shows "c", and reading it leaves
    // the position at 1.
    column->rows->SetPosition(1);
    EXPECT_EQ(cell->GetValue(), "c");
    EXPECT_EQ(cell->GetDisplayText(), "c");
    EXPECT_EQ(column->rows->GetPosition(), 1);
}

}  // namespace
}  // namespace qx::test
