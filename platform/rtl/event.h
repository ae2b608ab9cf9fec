#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/object.h"

namespace qx {

/// What all events share, whatever their parameters.
class EventBase {
public:
    /// False without a handler, and when the handler is a method of an object that has been freed.
    explicit operator bool() const { return handler_ && handler_->IsCallable(); }

    /// Copies of one handler are equal, and so are two bindings of one method to one object.
    bool operator==(const EventBase& other) const;

    /// An event that calls nothing but remembers a handler's name: a designer has the form file, not its code.
    static EventBase Placeholder(std::string name);
    /// Empty unless the event is a placeholder.
    std::string PlaceholderName() const;

protected:
    struct Handler {
        bool IsCallable() const { return placeholder.empty() && (!is_method || target); }

        bool is_method = false;
        Weak<TObject> target;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::string placeholder;
    };

    std::shared_ptr<const Handler> handler_;
};

template <class Signature>
class Event;

/// A copyable, comparable handler: a lambda, a function, or a method bound as `{this, &TForm1::OkClick}`.
/// A handler may replace itself, or free the object that holds the event, while it runs.
template <class Result, class... Args>
class Event<Result(Args...)> : public EventBase {
public:
    Event() = default;
    Event(std::nullptr_t) {}

    template <class Callable>
    requires(!std::is_base_of_v<EventBase, Callable> && std::is_invocable_r_v<Result, Callable&, Args...>)
        Event(Callable callable) {
        auto handler = std::make_shared<TypedHandler>();
        handler->call = std::move(callable);
        if (handler->call) handler_ = std::move(handler);
    }

    template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method> Event(Object* object, Method method) {
        auto handler = std::make_shared<TypedHandler>();
        handler->call = [object, method](Args... args) { return (object->*method)(std::forward<Args>(args)...); };
        handler->is_method = true;
        handler->target = &object->Implementor();
        static_assert(sizeof method == sizeof handler->method);
        std::memcpy(handler->method.data(), &method, sizeof method);
        handler_ = std::move(handler);
    }

    /// Calls the handler. Without one it does nothing, and answers a default-constructed result.
    Result operator()(Args... args) const {
        if (!*this) return Result();
        const auto running = handler_;
        return static_cast<const TypedHandler&>(*running).call(std::forward<Args>(args)...);
    }

private:
    struct TypedHandler : Handler {
        std::function<Result(Args...)> call;
    };
};

using TNotifyEvent = Event<void(TObject& sender)>;

}  // namespace qx
