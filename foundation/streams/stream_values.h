#pragma once

// Values in streams, with integers in little-endian order. On a `TStream` a failure throws EReadError or EWriteError.

#include <string>
#include <string_view>

#include "platform/com/stream_interfaces.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/variant.h"

namespace qx {

void StreamWriteByte(TStream& stream, Byte value);
Byte StreamReadByte(TStream& stream);
void QXStreamWriteBoolean(TStream& stream, bool value);
bool QXStreamReadBoolean(TStream& stream);
void QXStreamWriteLongInt(TStream& stream, std::int32_t value);
std::int32_t QXStreamReadLongInt(TStream& stream);

/// A length byte, and no more than the first 255 bytes.
void QXStreamWriteStr(TStream& stream, std::string_view text);
std::string QXStreamReadStr(TStream& stream);
/// A 4-byte length, and the bytes.
void QXStreamWriteLongStr(TStream& stream, std::string_view text);
std::string QXStreamReadLongStr(TStream& stream);

/// 16 bytes: the type code, and the value from byte 8 on. Texts, arrays and interfaces are errors.
void QXStreamWriteVariant(TStream& stream, const Variant& value);
Variant QXStreamReadVariant(TStream& stream);

/// A 4-byte length, and the bytes. A null stream takes nothing, and gives an empty text.
void QXIStrmWriteStr(IStream* stream, std::string_view text);
std::string QXIStrmReadStr(IStream* stream);

}  // namespace qx
