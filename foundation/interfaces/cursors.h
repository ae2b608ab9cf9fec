#pragma once

// Capability interfaces: cursors, positions and searching.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

namespace qx {

struct IQXUnidirectionalCursor : virtual IUnknown {
    static constexpr TGUID IID = "{C3A9CA46-1ACD-11D5-AB38-000021DCAD19}"_guid;
    virtual bool GetBOF() const = 0;
    virtual bool GetEOF() const = 0;
    virtual void MoveToNext() = 0;
};

struct IQXBidirectionalCursor : virtual IQXUnidirectionalCursor {
    static constexpr TGUID IID = "{C3A9CA47-1ACD-11D5-AB38-000021DCAD19}"_guid;
    virtual void MoveToPrevious() = 0;
};

struct IQXCursorFirstLast : virtual IQXBidirectionalCursor {
    static constexpr TGUID IID = "{C3A9CA48-1ACD-11D5-AB38-000021DCAD19}"_guid;
    virtual void MoveToFirst() = 0;
    virtual void MoveToLast() = 0;
};

struct IQXGetPosition : virtual IUnknown {
    static constexpr TGUID IID = "{C3A9CA4A-1ACD-11D5-AB38-000021DCAD19}"_guid;
    virtual int GetPosition() const = 0;
};

struct IQXGetSetPosition : virtual IQXGetPosition {
    static constexpr TGUID IID = "{5DC49C45-1BBE-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetPosition(int value) = 0;
};

struct IQXGetBookmark : virtual IUnknown {
    static constexpr TGUID IID = "{C3A9CA49-1ACD-11D5-AB38-000021DCAD19}"_guid;
    virtual OleVariant GetBookmark() = 0;
};

struct IQXGetSetBookmark : virtual IQXGetBookmark {
    static constexpr TGUID IID = "{5DC49C46-1BBE-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetBookmark(const OleVariant& value) = 0;
};

/// Reads columns of the row that matches the named values; answers whether there is one.
struct IQXLookupValues : virtual IUnknown {
    static constexpr TGUID IID = "{40B69A61-2819-11D5-AB38-000021DCAD19}"_guid;
    virtual bool LookupValues(const std::string& resultColumns, IUnknown* values) = 0;
};

/// The position of the row that matches the named values; answers whether there is one.
struct IQXPositionOfValues : virtual IUnknown {
    static constexpr TGUID IID = "{52E31022-3907-4FC8-82CF-7FD9B96285F9}"_guid;
    virtual bool PositionOfValues(IUnknown* values, int& position) = 0;
};

/// Moves to the row that matches the named values; answers whether there is one.
struct IQXLocateValues : virtual IUnknown {
    static constexpr TGUID IID = "{D19ECF62-28E7-11D5-AB38-000021DCAD19}"_guid;
    virtual bool LocateValues(IUnknown* values) = 0;
};

}  // namespace qx
