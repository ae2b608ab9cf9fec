#pragma once

#include <functional>
#include <string>

#include "platform/rtl/object.h"

namespace qx {

class TStream;
class Variant;

/// Lets an object keep data in a form file beside its published properties. `read` is called when the file holds the
/// name, `write` when the file is written and `hasData` is true.
class TFiler {
public:
    /// The value is a number, a Boolean, a text, a byte array, Null, or an array of these.
    virtual void DefineProperty(const std::string& name, const std::function<void(const Variant&)>& read,
                                const std::function<Variant()>& write, bool hasData) = 0;

    void DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>& read,
                              const std::function<void(TStream&)>& write, bool hasData);

protected:
    ~TFiler() = default;
};

/// An object that can be copied into another and stored in a form file.
class TPersistent : public TObject {
    QX_CLASS(TPersistent, TObject);

public:
    /// Copies `source` into this object. An override handles the classes it knows and passes the others on; here the
    /// source is asked to `AssignTo` this object, and EConvertError is thrown when it cannot.
    virtual void Assign(TPersistent* source);

    /// The object that this one is a part of, if it has one.
    virtual TPersistent* GetOwner() const { return nullptr; }

    virtual void DefineProperties(TFiler&) {}

protected:
    virtual void AssignTo(TPersistent& dest);
};

}  // namespace qx
