/*
 * Creates COM objects on this machine and turns a failed result into an exception that names the
 * class, while a request for another machine is refused without any call to COM.
 */
#include "comdataset/dao_creators.h"

#include "foundation/errors/messages.h"
#include "platform/com/class_table.h"
#include "platform/com/ole_error.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr HRESULT kClassNotAvailable = MakeHResult(0x80040111);

constexpr ResourceString kClassFailed = "%s, class %s";
constexpr ResourceString kRemoteClassFailed = "Class %s is not available on \"%s\"";

}  // namespace

void CreateComObject(const TGUID& classId, const IntfOut& intf) {
    const HRESULT result = CoCreateInstance(classId, intf);
    // Tested before the general failure, which would otherwise report this code as an
    // EOleSysError.
    if (result == E_NOINTERFACE) throw EInvalidCast(MsgIntfNotSupported(GUIDToString(classId), intf.IID()));
    if (!Succeeded(result)) throw EOleSysError(Format(kClassFailed, HRErrorMsg(result), GUIDToString(classId)), result);
}

void CreateRemoteComObject(const std::string& machineName, const TGUID& classId) {
    throw EOleSysError(Format(kRemoteClassFailed, GUIDToString(classId), machineName), kClassNotAvailable);
}

}  // namespace qx
