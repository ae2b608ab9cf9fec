#include "platform/rtl/collection.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/forms/internal/form_syntax.h"
#include "platform/rtl/prop_info.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/format.h"

namespace qx {

namespace {

using Kind = FormValue::Kind;
using Path = std::vector<std::string>;

constexpr ResourceString RStrNamelessLinkFmt = "Property %s refers to a component without a name";

Path Appended(Path path, const std::string& name) {
    path.push_back(name);
    return path;
}

class WritingFiler final : public TFiler {
public:
    WritingFiler(const Path& path, std::vector<FormProperty>& properties) : path_(path), properties_(properties) {}

    void DefineProperty(const std::string& name, const std::function<void(const Variant&)>&,
                        const std::function<Variant()>& write, bool hasData) override {
        if (hasData) properties_.push_back({.path = Appended(path_, name), .value = {.literal = write()}});
    }

private:
    const Path& path_;
    std::vector<FormProperty>& properties_;
};

FormValue PlainValue(const PropInfo& info, const Variant& value) {
    if (info.kind == PropKind::Set) {
        FormValue set{.kind = Kind::Set};
        for (const NamedValue& member : info.names) {
            if (value.AsInt64() >> member.value & 1) set.names.emplace_back(member.name);
        }
        return set;
    }
    const std::string_view name = info.names.empty() ? "" : NameOfValue(info.names, value.AsInt64());
    return name.empty() ? FormValue{.literal = value} : FormValue{.kind = Kind::Name, .names = {std::string(name)}};
}

class Writer {
public:
    explicit Writer(TComponent& root) : root_(root) {}

    FormObject Object(TComponent& component) {
        FormAccess::State(component).Include(csWriting);
        const ScopeExit written([&] { FormAccess::State(component).Exclude(csWriting); });

        FormObject object{.name = component.GetName(), .class_name = component.ClassName()};
        AddProperties(component, {}, object.properties);
        for (TComponent* child : component.GetChildren()) {
            if (child->GetOwner() == &root_) object.children.push_back(Object(*child));
        }
        if (&component == &root_) {
            for (TComponent* owned : std::vector(root_.GetComponents())) {
                if (!owned->GetParentComponent()) object.children.push_back(Object(*owned));
            }
        }
        return object;
    }

private:
    void AddProperties(TObject& instance, const Path& path, std::vector<FormProperty>& properties) {
        for (const PropInfo& info : instance.ClassType().Properties()) {
            if (info.IsStored(instance)) AddProperty(instance, info, Appended(path, info.name), properties);
        }
        if (auto* persistent = As<TPersistent>(&instance)) {
            WritingFiler filer(path, properties);
            persistent->DefineProperties(filer);
        }
    }

    void AddProperty(TObject& instance, const PropInfo& info, const Path& path, std::vector<FormProperty>& properties) {
        const auto add = [&](FormValue value) { properties.push_back({.path = path, .value = std::move(value)}); };
        if (info.IsValue()) return add(PlainValue(info, info.GetValue(instance)));
        if (info.kind == PropKind::Event) {
            const std::string name = HandlerName(info.event(instance));
            if (!name.empty()) add({.kind = Kind::Name, .names = {name}});
            return;
        }
        TObject* object = info.GetObject(instance);
        if (!object) return;
        if (info.kind == PropKind::Component)
            return add({.kind = Kind::Name, .names = Link(info, Cast<TComponent>(object))});
        AddProperties(*object, path, properties);
        if (const auto* collection = As<TCollection>(object)) add(Items(*collection));
    }

    FormValue Items(const TCollection& collection) {
        FormValue value{.kind = Kind::Collection};
        for (TCollectionItem* item : collection.GetItems()) AddProperties(*item, {}, value.items.emplace_back());
        return value;
    }

    /// Empty for a handler that the root does not publish: code has set it, and will again.
    std::string HandlerName(const EventBase& event) const {
        if (!event) return event.PlaceholderName();
        for (const MethodInfo& method : root_.ClassType().Methods()) {
            if (method.bind(root_) == event) return method.name;
        }
        return {};
    }

    Path Link(const PropInfo& info, const TComponent& target) const {
        if (target.GetName().empty()) throw EWriteError(Format(RStrNamelessLinkFmt, info.name));
        const TComponent* owner = target.GetOwner();
        if (&target == &root_ || owner == &root_) return {target.GetName()};
        if (owner && !owner->GetName().empty()) return {owner->GetName(), target.GetName()};
        return {target.GetName(), std::string(kFormItself)};
    }

    TComponent& root_;
};

}  // namespace

std::string WriteForm(TComponent& root) { return PrintForm(Writer(root).Object(root)); }

void SaveFormFile(TComponent& root, const std::string& fileName) { WriteFileBytes(fileName, WriteForm(root)); }

}  // namespace qx
