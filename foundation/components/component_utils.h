#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/component.h"
#include "platform/rtl/prop_info.h"

// Searches in the tree of components, and published properties by name. All take null.

namespace qx {

/// True stops the iteration at that component.
using TQXComponentVisitFunc = std::function<bool(TComponent& component)>;

/// Visits all that `owner` owns, depth first, and answers where it stopped.
TComponent* QXIterateComponents(const TComponent* owner, const TQXComponentVisitFunc& visit);
/// The first of that class among those that `owner` owns directly.
bool QXFindComponent(const TComponent* owner, TClass componentClass, TComponent*& component);
/// The first of that class at any depth, and of that name unless it is empty.
TComponent* QXSearchComponent(const TComponent* owner, TClass componentClass, std::string_view name = {});

/// The component itself or the nearest of its owners that is of that class.
TComponent* QXFindOwnerComponent(TComponent* component, TClass ownerClass);
bool QXFindOwnerComponent(TComponent* component, TComponent*& owner, TClass ownerClass);
/// Throws EQXException when there is none.
TComponent* QXCheckFindOwner(TComponent* component, TClass ownerClass);

/// True while it is being written too.
bool QXComponentIsLoading(const TComponent* component);

/// These answer false, and 0 or "", when there is no published property of that name and kind.
bool QXGetOrdinalProperty(TObject* object, std::string_view propName, int& value);
bool QXGetStringProperty(TObject* object, std::string_view propName, std::string& value);
bool QXSetStringProperty(TObject* object, std::string_view propName, const std::string& value);

using TTypeKinds = Set<PropKind>;

/// Copies the properties of these kinds by name. Throws EPropertyError for one that `dest` lacks or cannot take.
void QXAssignObjProperties(TObject* source, TObject* dest, TTypeKinds kinds);

}  // namespace qx
