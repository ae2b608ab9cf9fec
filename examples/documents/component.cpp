// The component of docs/architecture.md, whose header and source are here in one file, and a program that uses it
// through its interface, its published property and its event.

#include <cstdio>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/collections.h"
#include "platform/rtl/prop_info.h"
#include "platform/rtl/properties.h"

namespace qx {

// foundation/counter.h
/// Counts up to a limit.
class TCounter : public Implements<TQXInterfacedComponent, IQXGetCount> {
    QX_CLASS(TCounter, TQXInterfacedComponent);

public:
    int GetCount() override { return count_; }
    int GetLimit() const { return limit_; }
    void SetLimit(int value);

    TNotifyEvent OnLimit;

    static void Publish(Publisher<TCounter> published);

protected:
    void Create(TComponent* owner) override;

private:
    int count_ = 0;
    int limit_ = 10;
};

// foundation/counter.cpp
void TCounter::Publish(Publisher<TCounter> published) {
    published.Property("Limit", &TCounter::GetLimit, &TCounter::SetLimit).Default(10);
    published.Event("OnLimit", &TCounter::OnLimit);
}

void TCounter::Create(TComponent* owner) {
    inherited::Create(owner);
    count_ = 1;
}

void TCounter::SetLimit(int value) {
    limit_ = value;
    if (count_ >= limit_) OnLimit(*this);
}

}  // namespace qx

int main() {
    using namespace qx;
    auto counter = New<TCounter>(nullptr);
    bool reached = false;
    counter->OnLimit = [&](TObject&) { reached = true; };
    GetPropInfo(counter.get(), "Limit")->SetValue(*counter, 1);  // As a form file sets it.
    const int count = Query<IQXGetCount>(counter.get())->GetCount();
    std::printf("count %d, limit %d, reached %d\n", count, counter->GetLimit(), reached);
    return count == 1 && reached ? 0 : 1;
}
