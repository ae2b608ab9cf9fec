#include "platform/rtl/event.h"

namespace qx {

bool EventBase::operator==(const EventBase& other) const {
    if (!*this || !other) return !*this && !other;
    const Handler& a = *handler_;
    const Handler& b = *other.handler_;
    return &a == &b || (a.is_method && b.is_method && a.target.get() == b.target.get() && a.method == b.method);
}

EventBase EventBase::Placeholder(std::string name) {
    EventBase event;
    if (!name.empty()) event.handler_ = std::make_shared<Handler>(Handler{.placeholder = std::move(name)});
    return event;
}

std::string EventBase::PlaceholderName() const { return handler_ ? handler_->placeholder : std::string(); }

}  // namespace qx
