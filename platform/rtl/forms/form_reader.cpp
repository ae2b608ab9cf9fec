/*
 * Builds live components from a parsed form. A Reader creates and fills the components in the
 * order of the file and collects references between components in links_. It sets these when the
 * tree is complete, announces the root so that forms read earlier can reach it, and calls Loaded
 * last. A failure before the announcement undoes the work; a later one does not. Components are
 * tracked by weak pointers, since one may be freed along the way.
 */
#include <algorithm>
#include <set>

#include "platform/rtl/collection.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/forms/internal/form_links.h"
#include "platform/rtl/forms/internal/form_syntax.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

using Kind = FormValue::Kind;

constexpr ResourceString RStrClassNotFoundFmt = "Class %s not found";
constexpr ResourceString RStrNoSuchProperty = "Property does not exist";
constexpr ResourceString RStrNoSuchComponentFmt = "Component %s not found";
constexpr ResourceString RStrNoSuchHandlerFmt = "No handler %s with the parameters of this event";
constexpr ResourceString RStrReadingPropertyFmt = "Error reading %s: %s";

/// Runs a step of reading, and gives its failure the line, and the name of the property if there is one.
template <class Step>
auto AtLine(int line, const std::string& property, Step step) {
    try {
        return step();
    } catch (const EFormError&) {
        // An inner step, such as a property of a collection item, has already given the closer
        // line.
        throw;
    } catch (const std::exception& error) {
        throw EFormError(line,
                         property.empty() ? error.what() : Format(RStrReadingPropertyFmt, property, error.what()));
    }
}

void Require(bool valid) {
    if (!valid) detail::RaiseInvalidPropertyValue();
}

Owned<TComponent> NewComponent(const FormObject& object, TComponent* owner) {
    const TComponentClass type = GetClass(object.class_name);
    if (!type) throw EFormError(object.line, Format(RStrClassNotFoundFmt, object.class_name));
    return AtLine(object.line, "", [&] { return type.New(owner); });
}

std::int64_t ValueOfName(const PropInfo& info, const std::string& name) {
    const NamedValue* named = FindNamedValue(info.names, name);
    Require(named != nullptr);
    return named->value;
}

/// The value for a property that takes one. A literal of another kind is refused, not converted by the user's locale.
Variant PlainValue(const PropInfo& info, const FormValue& value) {
    if (info.kind == PropKind::Set) {
        Require(value.kind == Kind::Set);
        std::uint64_t bits = 0;
        // Members with the values 0 and 2 give 1 | 4 = 5, and [] gives 0. The shift needs values
        // from 0 to 63.
        for (const std::string& member : value.names) bits |= std::uint64_t{1} << ValueOfName(info, member);
        return bits;
    }
    // Where the property has names of its own, only those count; True, False, Null and Unassigned
    // are not tried.
    if (value.kind == Kind::Name && !info.names.empty()) return ValueOfName(info, Join(value.names, "."));
    const Variant plain = ValueToVariant(value);
    switch (info.kind) {
        case PropKind::Integer:
        case PropKind::Enumeration: Require(plain.IsInteger()); break;
        case PropKind::Boolean: Require(plain.Type() == varBoolean); break;
        case PropKind::Float: Require(plain.IsNumber() || plain.Type() == varDate); break;
        case PropKind::Text: Require(plain.IsText()); break;
        default: break;
    }
    return plain;
}

// Offers one property of the file to an object that handles it in DefineProperties. The callback
// for the matching name runs at once with the value, and Found tells afterwards whether there was
// one. The property is kept by reference and must outlive the filer.
class ReadingFiler final : public TFiler {
public:
    explicit ReadingFiler(const FormProperty& property) : property_(property) {}

    void DefineProperty(const std::string& name, const std::function<void(const Variant&)>& read,
                        const std::function<Variant()>&, bool) override {
        if (found_ || !SameText(name, property_.path.back())) return;
        found_ = true;
        read(ValueToVariant(property_.value));
    }

    bool Found() const { return found_; }

private:
    const FormProperty& property_;
    bool found_ = false;
};

class Reader {
public:
    Reader(const FormObject& form, TComponent& root) : form_(form), root_(root) {}

    void Run() {
        try {
            // Also true when the root itself has this name already, in which case keeping it
            // changes nothing.
            const bool taken = root_.GetOwner() && root_.GetOwner()->FindComponent(form_.name);
            Read(root_, form_, nullptr, taken || form_.name.empty() ? root_.GetName() : form_.name);
            // Waits for the full tree, as a reference may name a component further down the file.
            for (const FormLink& link : links_) AtLine(link.line, link.property->name, [&] { SetLink(link); });
        } catch (...) {
            Undo();
            throw;
        }
        // Outside the try block, as Undo must not run once other forms may refer to this one.
        // Their waiting links are set before Loaded runs here.
        AnnounceForm(root_);
        FinishLoading();
    }

private:
    void Read(TComponent& component, const FormObject& object, TComponent* parent, const std::string& name) {
        // Recorded before a step that can fail, so that Undo finds the component.
        read_.emplace_back(&component);
        TComponentState& state = FormAccess::State(component);
        // csReading ends after the last child, while csLoading stays on, and AddInLoadingOrder
        // relies on it.
        state = state | TComponentState{csLoading, csReading};
        AtLine(object.line, "", [&] {
            if (parent) component.SetParentComponent(parent);
            component.SetName(name);
        });
        ReadProperties(component, component, object.properties);
        for (const FormObject& child : object.children) {
            // The root owns children at any depth, while the component around them becomes their
            // parent. Ownership lies with the root, so the pointer is released.
            Read(*NewComponent(child, &root_).release(), child, &component, child.name);
        }
        state.Exclude(csReading);
    }

    // The holder is the component that the properties belong to in the end; the instance is that
    // component or an item of one of its collections.
    void ReadProperties(TComponent& holder, TObject& instance, const std::vector<FormProperty>& properties) {
        for (const FormProperty& property : properties) {
            AtLine(property.line, Join(property.path, "."),
                   [&] { ReadProperty(holder, SubObject(instance, property), property); });
        }
    }

    /// The object that has the last property of the path.
    static TObject& SubObject(TObject& instance, const FormProperty& property) {
        // Follows the names except the last: Font.Size gives the Font object, and Size alone gives
        // the instance itself.
        TObject* object = &instance;
        for (const std::string& name : std::span(property.path).first(property.path.size() - 1)) {
            const PropInfo* info = GetPropInfo(object, name);
            object = info && info->kind == PropKind::Object ? info->GetObject(*object) : nullptr;
        }
        if (!object) throw EPropertyError(RStrNoSuchProperty);
        return *object;
    }

    void ReadProperty(TComponent& holder, TObject& instance, const FormProperty& property) {
        const FormValue& value = property.value;
        const PropInfo* info = GetPropInfo(&instance, property.path.back());
        if (!info) {
            ReadingFiler filer(property);
            // A name without property information may still be one that the object defines itself.
            if (auto* persistent = As<TPersistent>(&instance)) persistent->DefineProperties(filer);
            if (!filer.Found()) throw EPropertyError(RStrNoSuchProperty);
        } else if (info->IsValue()) {
            info->SetValue(instance, PlainValue(*info, value));
        } else if (info->kind == PropKind::Event) {
            Require(value.kind == Kind::Name && value.names.size() == 1);
            info->event(instance) = Handler(*info, value.names[0]);
        } else if (info->kind == PropKind::Component) {
            Require(value.kind == Kind::Name && value.names.size() <= 2);
            // In a form named Main, both Query and Main.Query are its own; Data.Query is looked up
            // in the form Data.
            const bool own = value.names.size() == 1 || SameText(value.names[0], form_.name);
            links_.push_back({&holder, &instance, info, own ? "" : value.names[0], value.names.back(), property.line});
        } else {
            auto* collection = As<TCollection>(info->GetObject(instance));
            Require(collection && value.kind == Kind::Collection);
            ReadItems(holder, *collection, value);
        }
    }

    void ReadItems(TComponent& holder, TCollection& collection, const FormValue& value) {
        collection.BeginUpdate();
        TryFinally(
            [&] {
                collection.Clear();
                for (const auto& item : value.items) ReadProperties(holder, collection.Add(), item);
            },
            [&] { collection.EndUpdate(); });
    }

    EventBase Handler(const PropInfo& event, const std::string& name) const {
        // While designing, only the handler's name is kept, so the root's class need not have the
        // method.
        if (root_.IsDesigning()) return EventBase::Placeholder(name);
        for (const MethodInfo& method : root_.ClassType().Methods()) {
            // The types must match too, so a method of the right name with other parameters is
            // passed over.
            if (SameText(method.name, name) && *method.type == *event.type) return method.bind(root_);
        }
        throw EPropertyError(Format(RStrNoSuchHandlerFmt, name));
    }

    void SetLink(const FormLink& link) const {
        if (!link.instance) return;  // An item of a collection that a later line has replaced.
        TComponent* target = link.form.empty() ? root_.FindComponent(link.component) : FindInOtherForm(link, root_);
        // No error: AnnounceForm sets the link when that form has been read.
        if (!target && !link.form.empty()) return DeferLink(link);
        if (!target && !SameText(link.component, form_.name))
            throw EPropertyError(Format(RStrNoSuchComponentFmt, link.component));
        // The form's own name stands for the root. It is compared with form_.name, because the
        // root may have kept another name.
        link.property->SetObject(*link.instance, target ? target : &root_);
    }

    void Undo() {
        // Goes from the last to the first, so children are freed before their parents. The root
        // stays, as it belongs to the caller.
        for (; read_.size() > 1; read_.pop_back()) {
            if (read_.back()) read_.back()->FreeAndReport();
        }
        FormAccess::State(root_) = FormAccess::State(root_) - TComponentState{csLoading, csReading};
    }

    /// The root first, then in the order of the file, but each behind those it refers to: a recordset that opens when
    /// it is loaded needs its connection to be loaded already.
    std::vector<Weak<TComponent>> LoadingOrder() const {
        std::vector<Weak<TComponent>> order{&root_};
        std::set<const TComponent*> seen{&root_};
        for (const auto& component : read_) AddInLoadingOrder(component, seen, order);
        return order;
    }

    // Adds the targets of a component's links before the component: if Query refers to Connection,
    // the order is Connection, Query, wherever they stand in the file. Marking a component as seen
    // before going deeper ends cycles.
    void AddInLoadingOrder(TComponent* component, std::set<const TComponent*>& seen,
                           std::vector<Weak<TComponent>>& order) const {
        if (!component || !seen.insert(component).second) return;
        for (const FormLink& link : links_) {
            if (link.holder == component && link.form.empty())
                AddInLoadingOrder(root_.FindComponent(link.component), seen, order);
        }
        // Leaves out components that the root had before reading, which are not loading.
        if (component->IsLoading()) order.emplace_back(component);
    }

    void FinishLoading() const {
        std::exception_ptr firstFailure;
        for (const auto& component : LoadingOrder()) {
            try {
                // The Loaded of an earlier component may have freed this one.
                if (component) FormAccess::Loaded(*component);
            } catch (...) {
                // Must stand before the next line; the other way round, the first failure would be
                // reported here and thrown again below.
                if (firstFailure) ReportException();
                if (!firstFailure) firstFailure = std::current_exception();
            }
        }
        if (firstFailure) std::rethrow_exception(firstFailure);
    }

    const FormObject& form_;
    TComponent& root_;
    std::vector<Weak<TComponent>> read_;  // The root first.
    std::vector<FormLink> links_;
};

}  // namespace

// The parsed form lives until the end of this statement, as Reader keeps only a reference to it.
void ReadForm(std::string_view text, TComponent& root) { Reader(ParseForm(text), root).Run(); }

Owned<TComponent> CreateForm(std::string_view text, TComponent* owner) {
    const FormObject form = ParseForm(text);
    // Held here, so an exception from Run frees the new root, even one from Loaded.
    auto root = NewComponent(form, owner);
    Reader(form, *root).Run();
    return root;
}

void LoadFormFile(const std::string& fileName, TComponent& root) {
    // Outside the try block, because a failure to read the file already names it.
    const std::string text = ReadFileBytes(fileName);
    try {
        ReadForm(text, root);
    } catch (EFormError& error) {
        error.SetFileName(fileName);
        throw;
    }
}

}  // namespace qx
