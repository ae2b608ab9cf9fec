#include "foundation/collections/string_list.h"

#include "foundation/collections/lists.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/string_utils.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

void TQXStringList::Create(bool ownsObjects, bool refLifeTime, bool sorted, TDuplicates duplicates) {
    owns_objects_ = ownsObjects;
    SetRefLifeTime(refLifeTime);
    SetSorted(sorted);
    SetDuplicates(duplicates);
}

void TQXStringList::Create(const std::string& valueString, bool refLifeTime) {
    Create(false, refLifeTime);
    SetAsValueString(valueString);
}

void TQXStringList::Destroy() {
    TryFinally([this] { FreeOwnedObjects(); }, [this] { inherited::Destroy(); });
    if (GetRefCount() == 0) return;
    AssertionFailed(Format(RStrRefCountFmt, ClassName(), static_cast<const void*>(this), "", GetRefCount()));
}

void TQXStringList::FreeOwnedObject(int index) {
    if (owns_objects_) Owned<TObject>(GetObject(index)).reset();
}

void TQXStringList::FreeOwnedObjects() {
    for (int i = 0; i < GetCount(); ++i) FreeOwnedObject(i);
}

int TQXStringList::Add(const std::string& text) {
    const int present = GetDuplicates() == dupAccept ? -1 : IndexOf(text);
    if (present < 0) return inherited::Add(text);
    if (GetDuplicates() == dupError) RaiseDuplicateString();
    return present;
}

int TQXStringList::AddObject(const std::string& text, TObject* object) {
    int index = -1;
    Update([&] {
        index = Add(text);
        if (GetObject(index) != object) FreeOwnedObject(index);  // That of an ignored duplicate's line.
        PutObject(index, object);
    });
    Changed();
    return index;
}

void TQXStringList::Delete(int index) {
    FreeOwnedObject(index);
    inherited::Delete(index);
}

void TQXStringList::Clear() {
    FreeOwnedObjects();
    inherited::Clear();
}

int TQXStringList::IndexOfNearest(const std::string& text) const {
    if (!GetSorted()) throw EQXException(RStrListNotSorted, this, "CheckSorted");
    int index = 0;
    Find(text, index);
    return index;
}

std::string TQXStringList::GetAsValueString() const { return QXSeparatedStrings(GetLines(), ";"); }

void TQXStringList::SetAsValueString(const std::string& value) {
    Update([&] {
        Clear();
        for (const auto& part : Split(value, ';')) {
            if (const std::string line = QXStrip(part); !line.empty()) Add(line);
        }
    });
}

std::string TQXStringList::ReadString(const std::string& valueName, const std::string& defaultValue) {
    return IndexOfName(valueName) >= 0 ? GetValue(valueName) : defaultValue;
}

}  // namespace qx
