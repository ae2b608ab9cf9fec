// A typed query for the last interface of a component that answers twenty, over a `dynamic_cast` to the same.

#include <benchmark/benchmark.h>

#include "benchmarks/support/ratio.h"
#include "foundation/interfaced_object.h"

namespace qx::bench {

// Each Number gives a type with an IID of its own: INumbered<3> answers to 0x5EED0000 + 3. The
// virtual base leaves a component that implements many of them with a single IUnknown.
template <std::uint32_t Number>
struct INumbered : virtual IUnknown {
    static constexpr TGUID IID{0x5EED0000 + Number};
};

// Stands last in the list of TVersatile, behind the parent's six interfaces and the thirteen
// numbered ones, which makes it the twentieth.
struct IWanted : virtual IUnknown {
    static constexpr TGUID IID = "{6F0C1B52-8A47-4D19-B3E6-27C95D40A871}"_guid;
    virtual int GetNumber() const = 0;
};

/// Its parent answers six interfaces.
class TVersatile : public Implements<TQXInterfacedComponent, INumbered<1>, INumbered<2>, INumbered<3>, INumbered<4>,
                                     INumbered<5>, INumbered<6>, INumbered<7>, INumbered<8>, INumbered<9>,
                                     INumbered<10>, INumbered<11>, INumbered<12>, INumbered<13>, IWanted> {
    QX_CLASS(TVersatile, TQXInterfacedComponent);

public:
    int GetNumber() const override { return 3; }
};

// Find is a template parameter, so std::function wraps the whole loop and adds nothing to a single
// lookup.
template <class Find>
Work Repeated(IUnknown* source, Find find) {
    return [=]() mutable {
        std::int64_t sum = 0;
        for (int i = 0; i < 500'000; ++i) {
            // Keeps the compiler from doing the lookup once and reusing it for every pass.
            benchmark::DoNotOptimize(source);
            sum += find(source)->GetNumber();
        }
        // 500,000 passes that each add 3 make 1,500,000 on both sides.
        return sum;
    };
}

}  // namespace qx::bench

int main() {
    using namespace qx::bench;
    const auto component = qx::New<TVersatile>(nullptr);
    return PrintRatio(Repeated(component, [](qx::IUnknown* source) { return qx::Query<IWanted>(source); }),
                      Repeated(component, [](qx::IUnknown* source) { return dynamic_cast<IWanted*>(source); }));
}
