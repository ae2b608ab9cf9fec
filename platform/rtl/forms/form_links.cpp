/*
 * Keeps the shared tables behind form files: the registered classes, the forms that have been
 * read, and the references that wait for a form not read yet. FindInOtherForm looks a reference
 * up; one that finds nothing can be stored with DeferLink, and AnnounceForm sets it when the
 * wanted form arrives. Forms are held weakly, so entries of freed ones are passed over and later
 * dropped.
 */
#include "platform/rtl/forms/internal/form_links.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/rtl/forms/form_file.h"
#include "platform/rtl/forms/internal/form_syntax.h"
#include "platform/rtl/library.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {

namespace {

constexpr ResourceString RStrDuplicateClassFmt = "A class named %s already exists";

struct Known {
    // Recursive, because AnnounceForm calls property setters under the lock and these may call
    // back into this module.
    std::recursive_mutex lock;
    std::map<std::string, TComponentClass, TextLess> classes;
    std::vector<Weak<TComponent>> forms;  // Newest first.
    std::vector<FormLink> waiting;
};

constinit Global<Known> known;

TComponent* TargetIn(TComponent* form, const FormLink& link) {
    if (!form || form->IsDestroying() || !SameText(form->GetName(), link.form)) return nullptr;
    TComponent* target = form->FindComponent(link.component);
    return !target && link.component == kFormItself ? form : target;
}

}  // namespace

void RegisterClasses(std::initializer_list<TComponentClass> classes) {
    const std::lock_guard guard(known->lock);
    for (const TComponentClass type : classes) {
        // Registering the same class again changes nothing. Classes listed before a clash stay
        // registered.
        if (known->classes.try_emplace(type->ClassName(), type).first->second != type) {
            throw EComponentError(Format(RStrDuplicateClassFmt, type->ClassName()));
        }
    }
}

TComponentClass GetClass(std::string_view name) {
    const std::lock_guard guard(known->lock);
    const auto found = known->classes.find(name);
    return found == known->classes.end() ? nullptr : found->second;
}

TComponent* FindInOtherForm(const FormLink& link, const TComponent& root) {
    // A form with the same owner comes first, so that with two copies of a form the link stays
    // within its own group.
    if (const TComponent* owner = root.GetOwner()) {
        if (TComponent* target = TargetIn(owner->FindComponent(link.form), link)) return target;
    }
    const std::lock_guard guard(known->lock);
    for (const auto& form : known->forms) {
        if (TComponent* target = TargetIn(form, link)) return target;
    }
    return nullptr;
}

void DeferLink(FormLink link) {
    const std::lock_guard guard(known->lock);
    FormAccess::State(*link.holder).Include(csFixups);
    known->waiting.push_back(std::move(link));
}

void AnnounceForm(TComponent& root) {
    const std::lock_guard guard(known->lock);
    // Removing the root's old entry keeps it listed once when it is read again.
    std::erase_if(known->forms, [&](const auto& form) { return !form || form.get() == &root; });
    known->forms.emplace(known->forms.begin(), &root);

    std::vector<FormLink> due;
    // Due links leave the list before their setters run, since a setter may change the list.
    std::erase_if(known->waiting, [&](const FormLink& link) {
        if (TargetIn(&root, link)) due.push_back(link);
        return !link.holder || !link.instance || TargetIn(&root, link);
    });
    for (const FormLink& link : due) {
        if (!link.holder || !link.instance) continue;
        const auto isOfHolder = [&](const FormLink& other) { return other.holder.get() == link.holder.get(); };
        // The flag stays on while another link of this holder still waits.
        FormAccess::State(*link.holder).Put(csFixups, std::ranges::any_of(known->waiting, isOfHolder));
        // A fault of the other form's is no reason to refuse this one.
        TryReport([&] { link.property->SetObject(*link.instance, TargetIn(&root, link)); });
    }
}

}  // namespace qx
