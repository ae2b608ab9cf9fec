#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class TObject;
struct MethodInfo;
struct PropInfo;
struct PublishedMembers;

/// The one descriptor of a class. `QX_CLASS` makes it; `ClassOf<T>` refers to it.
class ClassInfo {
public:
    using Allocator = TObject* (*)();
    using PublishProc = void (*)(PublishedMembers&);

    ClassInfo(const char* name, const ClassInfo* parent, Allocator allocate, PublishProc publish)
        : name_(name), parent_(parent), allocate_(allocate), publish_(publish) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    std::string ClassName() const { return name_; }
    const ClassInfo* ClassParent() const { return parent_; }
    /// True for the class itself too.
    bool InheritsFrom(const ClassInfo& ancestor) const;

    /// The published properties, the ancestors' first, in the order in which form files hold them.
    const std::vector<PropInfo>& Properties() const;
    /// Null when there is none. Letter case is ignored.
    const PropInfo* FindProperty(std::string_view name) const;
    /// The methods that form files can name as event handlers.
    const std::vector<MethodInfo>& Methods() const;

private:
    friend struct Factory;

    /// Built on first use, so that two classes may publish properties of each other's type.
    const PublishedMembers& Published() const;

    const char* name_;
    const ClassInfo* parent_;
    Allocator allocate_;  // Null for an abstract class.
    PublishProc publish_;
    mutable const PublishedMembers* published_ = nullptr;
};

/// What a class's `static void Publish(Publisher<T> published)` declares its members to. Include
/// platform/rtl/properties.h where that function is defined; the calls are described there.
template <class T>
class Publisher {
public:
    explicit Publisher(PublishedMembers& members) : members_(members) {}

    template <class Getter, class Setter>
    auto Property(const char* name, Getter get, Setter set);
    template <class Accessor>
    auto Property(const char* name, Accessor access);
    template <class EventType, class Class>
    void Event(const char* name, EventType Class::*member);
    template <class Class, class... Args>
    void Method(const char* name, void (Class::*method)(Args...));
    auto Inherited(const char* name);

private:
    PublishedMembers& members_;
};

}  // namespace qx
