#pragma once

// Capability interfaces: offsets, geometry and colour.

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"

namespace qx {

struct IQXGetOffset : virtual IUnknown {
    static constexpr TGUID IID = "{AC94E5A1-38AB-11D5-AB38-000021DCAD19}"_guid;
    virtual int GetOffset() const = 0;
};

struct IQXGetSetOffset : virtual IQXGetOffset {
    static constexpr TGUID IID = "{AC94E5A2-38AB-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetOffset(int value) = 0;
};

/// Moves the base offset of byte storage, and the bytes with it.
struct IQXShiftOffset : virtual IUnknown {
    static constexpr TGUID IID = "{9A57A8D4-2DFE-4AA0-BE1E-6365C3FD2B68}"_guid;
    virtual void SetOffsetAndShiftData(int newOffset) = 0;
};

struct IQXGetLeft : virtual IUnknown {
    static constexpr TGUID IID = "{F2589550-F6A9-46D4-AC88-D694B080C0DE}"_guid;
    virtual int GetLeft() const = 0;
};

struct IQXGetSetLeft : virtual IQXGetLeft {
    static constexpr TGUID IID = "{567DD2AA-B5B3-4BC3-B68E-2649698A0C05}"_guid;
    virtual void SetLeft(int value) = 0;
};

struct IQXGetTop : virtual IUnknown {
    static constexpr TGUID IID = "{9ABE0B27-B9BD-4C19-878E-30FBB67F9D75}"_guid;
    virtual int GetTop() const = 0;
};

struct IQXGetSetTop : virtual IQXGetTop {
    static constexpr TGUID IID = "{BBAB652D-AD89-4468-8DDB-C8AE8F20926A}"_guid;
    virtual void SetTop(int value) = 0;
};

struct IQXGetWidth : virtual IUnknown {
    static constexpr TGUID IID = "{7416B560-6800-4BFB-9F72-FF21F3B91EEA}"_guid;
    virtual int GetWidth() const = 0;
};

struct IQXGetSetWidth : virtual IQXGetWidth {
    static constexpr TGUID IID = "{CE61FDA8-FD92-47E6-BCDF-A5599FFEA6AB}"_guid;
    virtual void SetWidth(int value) = 0;
};

struct IQXGetHeight : virtual IUnknown {
    static constexpr TGUID IID = "{E703AB11-7475-45C8-A2DC-ECFB83906E21}"_guid;
    virtual int GetHeight() const = 0;
};

struct IQXGetSetHeight : virtual IQXGetHeight {
    static constexpr TGUID IID = "{7E5751E5-C243-4054-8180-A440BDA79DBE}"_guid;
    virtual void SetHeight(int value) = 0;
};

struct IQXSetBounds : virtual IUnknown {
    static constexpr TGUID IID = "{FDEECACF-47A4-4B6D-B2FA-F062FCD3F9D3}"_guid;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
};

struct IQXGetColor : virtual IUnknown {
    static constexpr TGUID IID = "{5A353243-2435-11D5-AB38-000021DCAD19}"_guid;
    virtual TColor GetColor() const = 0;
};

struct IQXGetSetColor : virtual IQXGetColor {
    static constexpr TGUID IID = "{5A353244-2435-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetColor(TColor value) = 0;
};

}  // namespace qx
