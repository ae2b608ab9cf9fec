#pragma once

#include <string>
#include <vector>

#include "controls/base/about_property.h"
#include "controls/design/package_about.h"
#include "controls/dialogs/about_box.h"
#include "foundation/interfaces/collections.h"
#include "foundation/vocabulary.h"
#include "platform/gui/graphics/image_list.h"

// The property editors with which designers show qxbase's components, some of which the other libraries reuse.

namespace qx {

/// A text editor that can be handed out as an interface. A release never frees it; its designer does, and by then
/// no reference may be left.
class TInterfacedStringProperty : public TStringProperty {
    QX_CLASS(TInterfacedStringProperty, TStringProperty);

protected:
    void Destroy() override;
};

/// Shows a text that cannot be changed.
class TReadOnlyStringProperty : public TStringProperty {
    QX_CLASS(TReadOnlyStringProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override { return {paReadOnly}; }
};

/// Shows an integer that cannot be changed.
class TReadOnlyIntegerProperty : public TIntegerProperty {
    QX_CLASS(TReadOnlyIntegerProperty, TIntegerProperty);

public:
    TPropertyAttributes GetAttributes() override { return {paReadOnly}; }
};

/// An image index, chosen from a list that shows each image of the component's image list.
class TQXImageIndexProperty : public Implements<TIntegerProperty, ICustomPropertyListDrawing> {
    QX_CLASS(TQXImageIndexProperty, TIntegerProperty);

public:
    TPropertyAttributes GetAttributes() override { return {paValueList, paRevertable}; }
    std::string GetValue() override { return std::to_string(GetOrdValue()); }
    void SetValue(const std::string& value) override;
    /// "0" up to the last index of the image list; nothing without one.
    void GetValues(const TGetStrProc& proc) override;

    /// The image list in the published property `ImageListPropName` of the first component; null without one.
    virtual TImageList* GetImages();
    virtual std::string ImageListPropName() { return "Images"; }

    void ListMeasureWidth(const std::string& value, TCanvas& canvas, int& width) override;
    void ListMeasureHeight(const std::string& value, TCanvas& canvas, int& height) override;
    void ListDrawValue(const std::string& value, TCanvas& canvas, const TRect& rect, bool selected) override;
};

/// The About property of qxbase's components.
class TAboutQXUnitsProperty : public WithPackageAboutProperty<QXBaseAboutCaption, QXShowBasePackageAbout> {
    QX_CLASS(TAboutQXUnitsProperty, TPropertyEditor);
};

/// The bytes of a data storage: its ellipsis button opens the data storage editor.
class TQXStorageDataProperty : public TStringProperty {
    QX_CLASS(TQXStorageDataProperty, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override { return inherited::GetAttributes() | TPropertyAttributes{paDialog}; }
    /// OK in the editor tells the designer that the form has changed.
    void Edit() override;
};

/// The source of an interface connector: offers only the form's components that the connector accepts, never the
/// component that holds the connector.
class TQXIComponentLinkProperty : public TComponentProperty {
    QX_CLASS(TQXIComponentLinkProperty, TComponentProperty);

public:
    void GetValues(const TGetStrProc& proc) override;
};

/// Names that the edited object enumerates. An object that cannot enumerate them now (a closed or misconfigured
/// recordset) gives the names found until then, and no error.
class TQXINameProperty : public Implements<TInterfacedStringProperty, IQXTellEnumString> {
    QX_CLASS(TQXINameProperty, TInterfacedStringProperty);

public:
    TPropertyAttributes GetAttributes() override {
        return inherited::GetAttributes() | TPropertyAttributes{paValueList};
    }
    void GetValues(const TGetStrProc& proc) override;
    /// Passes on the names of the editor's own kind while `GetValues` runs.
    void TellEnumString(IUnknown* source, int enumId, const std::string& value) override;

protected:
    virtual TQXEnumId EnumId() const = 0;

private:
    const TGetStrProc* proc_ = nullptr;
};

/// Field names of the edited object.
class TQXIFieldNameProperty : public TQXINameProperty {
    QX_CLASS(TQXIFieldNameProperty, TQXINameProperty);

protected:
    TQXEnumId EnumId() const override { return eidFieldNames; }
};

/// Table names of the edited object.
class TQXITableNameProperty : public TQXINameProperty {
    QX_CLASS(TQXITableNameProperty, TQXINameProperty);

protected:
    TQXEnumId EnumId() const override { return eidTableNames; }
};

/// A filter of the schema data: "%" for all, or "<None>".
class TQXSchemaFilterValueEditor : public TStringProperty {
    QX_CLASS(TQXSchemaFilterValueEditor, TStringProperty);

public:
    TPropertyAttributes GetAttributes() override {
        return inherited::GetAttributes() | TPropertyAttributes{paValueList};
    }
    void GetValues(const TGetStrProc& proc) override;
};

}  // namespace qx
