/*
 * Supplies the fallbacks for copying objects and for keeping binary data in form files. Assign
 * hands the work to the source's AssignTo, whose base version ends the chain with an error, and
 * binary properties travel through temporary memory streams.
 */
#include "platform/rtl/persistent.h"

#include "platform/rtl/memory_stream.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/variant.h"

namespace qx {

namespace {

constexpr ResourceString RStrAssignErrorFmt = "Cannot assign a %s to a %s";

}  // namespace

void TFiler::DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>& read,
                                  const std::function<void(TStream&)>& write, bool hasData) {
    DefineProperty(
        name, [&](const Variant& value) { read(*New<TMemoryStream>(value.Text())); },
        [&] {
            // The writer fills an empty stream, and its whole contents become the value, wherever
            // the position ends up.
            const auto stream = New<TMemoryStream>();
            write(*stream);
            return Variant::Bytes(stream->GetBytes());
        },
        hasData);
}

void TPersistent::Assign(TPersistent* source) {
    if (!source) throw EConvertError(Format(RStrAssignErrorFmt, "nil", ClassName()));
    source->AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) {
    throw EConvertError(Format(RStrAssignErrorFmt, ClassName(), dest.ClassName()));
}

}  // namespace qx
