// Form files: the text parser, and reading into components of the registered classes.

#include "platform/rtl/forms/form_file.h"
#include "fuzz/fuzz_target.h"
#include "platform/rtl/forms/internal/form_syntax.h"

QX_FUZZ_TARGET(form_file) {
    using namespace qx;
    FormObject tree;
    try {
        tree = ParseForm(input);
    } catch (const EFormError&) {
        return;
    }
    const std::string printed = PrintForm(tree);
    fuzz::Expect(PrintForm(ParseForm(printed)) == printed, "a printed form reads back as it was");
    Owned<TComponent> form;
    try {
        form = CreateForm(input);
    } catch (const Exception&) {
        // Unknown classes and properties, and values of the wrong type, are the reader's errors to report.
        return;
    }
    const std::string written = WriteForm(*form);
    form.reset();
    fuzz::Expect(WriteForm(*CreateForm(written)) == written, "a written form reads back as it was");
}
