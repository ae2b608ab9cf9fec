// Rich text files, as a rich edit loads them.

#include "fuzz/fuzz_target.h"
#include "platform/gui/controls/form.h"
#include "platform/gui/widgets/rich_edit.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/stream.h"

namespace qx {
namespace {

TRichEdit& Edit() {
    static TRichEdit* const edit = [] {
        static const Owned<TForm> form = New<TForm>(nullptr);
        auto* made = New<TRichEdit>(form.get()).release();  // Freed with its owner.
        made->SetParent(form.get());
        return made;
    }();
    return *edit;
}

}  // namespace
}  // namespace qx

QX_FUZZ_TARGET(rich_text) {
    using namespace qx;
    TRichEdit& edit = Edit();
    const auto stream = New<TMemoryStream>(std::string(input));
    edit.GetLines().LoadFromStream(*stream);
    const auto saved = New<TMemoryStream>();
    edit.GetLines().SaveToStream(*saved);
    edit.GetText();
}
