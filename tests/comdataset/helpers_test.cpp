/*
 * Covers the helpers beneath the datasets: wrapping errors with the name of their raiser, the life
 * of a linked COM object, the choice of DAO classes, SQL termination, conversion of variants, and
 * reading of data link files. The tests are independent of one another and mostly compare a
 * helper's result with a small table of cases.
 */
#include "comdataset/com_link_component.h"
#include "comdataset/dao_creators.h"
#include "comdataset/db_helpers.h"
#include "foundation/errors/hooks.h"
#include "platform/rtl/file_stream.h"
#include "tests/comdataset/test_datasets.h"

namespace qx::test {
namespace {

TEST(DBError, ReplacesTheHandledExceptionAndNamesItsRaiser) {
    const auto raiser = AdoRows(0);
    // With no exception being handled there is nothing to replace, so the call simply returns.
    EXPECT_NO_THROW(QXDBRaiseLastError(raiser, "Outside"));
    try {
        try {
            // The guard turns the conversion error into an EQXDBError with the same message. A
            // null raiser is named "<nil>".
            QXDBGuard(nullptr, "Inner", [] { throw EConvertError("bad"); });
        } catch (const EQXDBError& inner) {
            EXPECT_EQ(inner.GetRaisorName() + inner.Message, "<nil>bad");
            // Prefix and message join to "  Very bad", which arrives trimmed as "Very bad". The
            // recorded exception class is that of the error handled here, EQXDBError, not the
            // EConvertError from which it arose. The 7 becomes the help context.
            QXDBRaiseLastErrorWithPrefix(raiser, "  Very ", "Outer", 7);
        }
        FAIL();
    } catch (const EDatabaseError& error) {
        const auto info = Query<IQXExceptionInformation>(&error);
        EXPECT_EQ((Log{error.Message, info->GetRaisorName(), info->GetRaisorClassName(), info->GetRoutineName(),
                       info->GetExceptionClassName()}),
                  (Log{"Very bad", "Rows", "TAdoDataset", "Outer", "EQXDBError"}));
        EXPECT_EQ(error.HelpContext, 7);
    }
    // Something thrown that is not an exception object passes through the guard with its type
    // unchanged.
    EXPECT_THROW(QXDBGuard(nullptr, "Foreign", [] { throw 4; }), int);

    // The hook holds until the end of the scope. Message then carries details such as the routine,
    // while GetMessage still gives the bare text.
    const ScopedValue verbose(QXVerboseExceptionMessages, [] { return true; });
    const EQXDBError error("text", raiser, "Routine");
    EXPECT_EQ(error.GetMessage(), "text");
    EXPECT_NE(error.Message.find("Routine"), std::string::npos);
}

class TLink : public TCOMLinkComponent {
    QX_CLASS(TLink, TCOMLinkComponent);

protected:
    void CreateCOMObject() override { com_object_ = NewRef<TPersistent>(); }
};

TEST(ComLink, IsOpenWhileItHoldsItsObject) {
    const auto link = New<TLink>(nullptr);
    link->Open();
    // A weak reference watches the object without keeping it alive, so its being empty after Close
    // proves that the link held the last strong reference. The second Open must keep the same
    // object.
    const Weak<IUnknown> object = link->COMObject().get();
    link->Open();
    EXPECT_TRUE(link->GetActive());
    EXPECT_EQ(link->COMObject().get(), object.get());
    link->Close();
    EXPECT_FALSE(link->GetActive() || object);
}

TEST(DaoCreators, ChooseTheClassByVersion) {
    EXPECT_EQ(CoField::ClassId(dlDAO36), dao::Class_DAO36_Field);
    EXPECT_EQ(CoField::ClassId(static_cast<TDaoLibrary>(2)), dao::CLASS_DAO35_Field);
    EXPECT_THROW(CoDBEngine::CreateRemote(dlDAO36, "server"), EOleSysError);
    Ref<dao::Field> field;
    EXPECT_THROW(CreateComObject(dao::LIBID_DAO, field), EOleSysError);
}

// Semicolons are removed unless they stand within quotes or brackets, and one is put at the end.
// Text with nothing else in it gives an empty string, not a lone semicolon.
TEST(Helpers, TerminateSQL) {
    const std::pair<const char*, const char*> cases[] = {
        {" \t\r\n", ""},
        {";;", ""},
        {" SELECT 1; SELECT 2\n", "SELECT 1 SELECT 2;"},
        {"UPDATE [a;b] SET c = 'it''s;', d = \"x;\";;", "UPDATE [a;b] SET c = 'it''s;', d = \"x;\";"},
    };
    for (const auto& [sql, terminated] : cases) EXPECT_EQ(TerminateSQL(sql), terminated);
}

// A value is converted only where its type does not suit the field: a short stays varSmallint in
// an ftLargeint field, but a Byte becomes varInteger in an ftInteger field. Null stays null, and
// memo text becomes a byte array.
TEST(Helpers, ConvertValuesToFieldTypes) {
    const struct {
        TFieldType fieldType;
        Variant value;
        TVarType result;
    } cases[] = {
        {ftInteger, "12", varInteger},     {ftSmallint, 1.0, varSmallint}, {ftLargeint, short{1}, varSmallint},
        {ftInteger, Byte{1}, varInteger},  {ftWideString, 1, varOleStr},   {ftString, Variant::OleStr("a"), varOleStr},
        {ftBCD, 1.5, varCurrency},         {ftFloat, 1, varDouble},        {ftDate, Null, varNull},
        {ftMemo, "a", varArray | varByte},
    };
    const auto field = New<TField>(nullptr);
    for (const auto& [fieldType, value, result] : cases) {
        field->SetDataType(fieldType);
        EXPECT_EQ(ConvertValueToFieldType(value, field).Type(), result) << Ord(fieldType);
    }
    EXPECT_EQ(VariantTypeForFieldType(ftGuid), varNull);
    EXPECT_EQ(GetVariantTypeName(VariantTypeForFieldType(ftReference) | varArray), "varVariant [Array] (By Reference)");
    EXPECT_EQ(GetVariantTypeName(Variant(std::int64_t{1})), "Unkown Variant Type");
    // Byte elements are read as unsigned, so 0xFF gives 255 and not -1.
    EXPECT_EQ(VarValueByIdx(Variant::Bytes("\x01\xFF"), 1), 255);
    EXPECT_THROW(VarValueByIdx(5, 1), EAssertionFailed);
    EXPECT_THROW(GetVarArrayPtr("text"), EQXException);
}

TEST(Helpers, ReadAdoAttributesAndDataLinkFiles) {
    const auto rows = AdoRows(0);
    EXPECT_FALSE(ADOFieldIsUpdatable(*rows->GetItem(0)));
    EXPECT_TRUE(ADOFieldIsUpdatable(*rows->GetItem(1)));

    const TempFolder folder;
    const std::string file = folder / "a.udl";
    // The file has not been written yet, so this is the case of a missing file.
    EXPECT_THROW(ConnectionStringFromUDLFile(file), EQXDBError);
    const std::u16string_view text = u"\uFEFF[oledb]\r\n; A comment\r\nProvider=P;Data Source=Köln\r\n";
    // Writes the UTF-16 text as raw bytes, two for each code unit, including the byte order mark
    // at its start. The same kind of content in single bytes is refused below.
    WriteFileBytes(file, {reinterpret_cast<const char*>(text.data()), 2 * text.size()});
    EXPECT_EQ(ConnectionStringFromUDLFile(file), "Provider=P;Data Source=Köln");
    WriteFileBytes(file, "[oledb]\r\nProvider=P");
    EXPECT_THROW(ConnectionStringFromUDLFile(file), EHrException);
}

}  // namespace
}  // namespace qx::test
