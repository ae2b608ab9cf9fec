// Builds a small tree of components and prints its form file.

#include <cstdio>

#include "foundation/interfaced_object.h"
#include "platform/rtl/forms/form_file.h"

int main() {
    using namespace qx;
    const auto shop = New<TComponent>(nullptr);
    shop->SetName("Shop");
    auto* orders = New<TQXInterfacedComponent>(shop).release();  // Freed with its owner.
    orders->SetName("Orders");
    orders->SetTag(42);
    std::fputs(WriteForm(*shop).c_str(), stdout);
}
