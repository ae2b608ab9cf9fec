#pragma once

#include "foundation/collections/string_list.h"
#include "foundation/errors/exceptions.h"
#include "foundation/storage/persistent_data.h"
#include "foundation/storage/storage_helpers.h"
#include "tests/support/scratch_registry.h"

namespace qx::test {

/// A persistent data component on a medium of its own, with the base key "Tool".
class StorageFixture : public testing::Test {
protected:
    /// Lets go of the earlier component, as the end of a program would.
    void Open(TPDStorageType type) {
        Close();
        data = New<TQXPersistentData>(nullptr);
        data->SetStorageType(type);
        data->SetBaseKey("Tool");
        data->SetFileName(path);
        values = Query<IQXValueStorage>(data);
        keys = Query<IQXKeyValueDirectory>(values);
    }

    void Close() {
        values.reset();
        keys.reset();
        data.reset();
    }

    /// Makes each key, with a value in it, and returns to the base key.
    void MakeKeys(const Log& paths) {
        for (const std::string& key : paths) {
            QXOpenAbsoluteKey(keys, key, true);
            values->WriteString("v", key);
        }
        keys->OpenKey("", true);
    }

    Log Names(void (*read)(IUnknown*, IQXStrings*)) {
        const auto names = New<TQXStringList>();
        read(keys, names);
        names->Sort();
        return names->GetLines();
    }

    ScratchRegistry registry;
    TempFolder folder;
    std::string path = folder / "settings";
    Owned<TQXPersistentData> data;
    Ref<IQXValueStorage> values;
    Ref<IQXKeyValueDirectory> keys;
};

}  // namespace qx::test
