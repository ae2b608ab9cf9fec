#include "inet/ftp_connection.h"

#include <vector>

#include "foundation/errors/trace.h"
#include "foundation/files/file_entry.h"
#include "foundation/queries.h"
#include "inet/inet_errors.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

namespace {

constexpr ResourceString RStrServerWriteError = "Server Write Error";

constexpr LongWord TransferFlags(TINetTransferMode mode) {
    return mode == tmASCII ? FTP_TRANSFER_TYPE_ASCII : mode == tmBinary ? FTP_TRANSFER_TYPE_BINARY : 0;
}

}  // namespace

void TQXInetFileStream::Create(IUnknown* handleOwner, int mode, const std::string& name, const std::string& contentType,
                               const std::string& contentEncoding, std::int64_t size, std::int64_t position,
                               bool refLifeTime) {
    inherited::Create(mode, ToWide(name), refLifeTime);
    handle_owner_ = handleOwner;
    content_type_ = contentType;
    content_encoding_ = contentEncoding;
    size_ = size;
    position_ = position;
}

void TQXInetFileStream::Destroy() {
    if (QXDoTracing()) {
        if (mode_ == STGM_READ) QXInetTrace(Format("Bytes received: %d", position_));
        if (mode_ == STGM_WRITE) QXInetTrace(Format("Bytes send: %d", position_));
    }
    handle_owner_.reset();
    inherited::Destroy();
}

HINTERNET TQXInetFileStream::Handle() const { return QXHandleFromIntf(handle_owner_, "TQXInetFileStream.Handle"); }

void TQXInetFileStream::InternalRead(void* buffer, LongWord count, LongWord& bytesRead) {
    const HINTERNET handle = Handle();
    if (InternetReadFile(handle, buffer, count, &bytesRead)) return;
    failure_code_ = static_cast<int>(GetLastError());
    INetCheck(false, this, "InternetReadFile");
}

void TQXInetFileStream::InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) {
    const HINTERNET handle = Handle();
    if (InternetWriteFile(handle, buffer, count, &bytesWritten)) return;
    failure_code_ = static_cast<int>(GetLastError());
    INetCheck(false, this, "InternetWriteFile");
}

HRESULT TQXInetFileStream::Failure(HRESULT result) const {
    if (failure_code_ == 0) return result;
    // Internet error codes are Win32 error codes, which fit the low word.
    return MakeHResult(0x8007'0000u | (static_cast<std::uint32_t>(failure_code_) & 0xFFFFu));
}

HRESULT TQXInetFileStream::Read(void* buffer, LongWord count, LongWord* bytesRead) {
    failure_code_ = 0;
    return Failure(inherited::Read(buffer, count, bytesRead));
}

HRESULT TQXInetFileStream::Write(const void* buffer, LongWord count, LongWord* bytesWritten) {
    failure_code_ = 0;
    return Failure(inherited::Write(buffer, count, bytesWritten));
}

void TQXFtpConnection::Create(TComponent* owner) {
    inherited::Create(owner);
    file_list_ = New<TQXObjectList>(true, true, false, nullptr, false);
}

void TQXFtpConnection::Destroy() {
    TryFinally([this] { inherited::Destroy(); }, [this] { file_list_.reset(); });
}

void TQXFtpConnection::SetDefaultValues() {
    inherited::SetDefaultValues();
    connection_kind_ = ckFTP;
}

void TQXFtpConnection::CheckName(std::string_view name, std::string_view text, std::string_view routineName) {
    QXCheckOneLine(name, text, this, routineName);
}

std::string TQXFtpConnection::CurrentDirectory() {
    std::vector<char> buffer(260);
    auto length = static_cast<LongWord>(buffer.size());
    INetCheck(FtpGetCurrentDirectory(handle_, buffer.data(), &length), this, "CurrentDirectory");
    return std::string(buffer.data(), length);
}

void TQXFtpConnection::ChangeDirectory(const std::string& directory) {
    CheckName("Directory", directory, "ChangeDirectory");
    INetCheck(FtpSetCurrentDirectory(handle_, directory.c_str()), this, "ChangeDirectory");
}

void TQXFtpConnection::CreateDirectory(const std::string& directory) {
    CheckName("Directory", directory, "CreateDirectory");
    INetCheck(FtpCreateDirectory(handle_, directory.c_str()), this, "CreateDirectory");
}

void TQXFtpConnection::RemoveDirectory(const std::string& directory) {
    CheckName("Directory", directory, "RemoveDirectory");
    INetCheck(FtpRemoveDirectory(handle_, directory.c_str()), this, "RemoveDirectory");
}

void TQXFtpConnection::RenameFile(const std::string& oldName, const std::string& newName) {
    CheckName("OldName", oldName, "RenameFile");
    CheckName("NewName", newName, "RenameFile");
    INetCheck(FtpRenameFile(handle_, oldName.c_str(), newName.c_str()), this, "RenameFile");
}

void TQXFtpConnection::RenameDirectory(const std::string& oldName, const std::string& newName) {
    CheckName("OldName", oldName, "RenameDirectory");
    CheckName("NewName", newName, "RenameDirectory");
    INetCheck(FtpRenameFile(handle_, oldName.c_str(), newName.c_str()), this, "RenameDirectory");
}

void TQXFtpConnection::RemoveFile(const std::string& fileName) {
    CheckName("FileName", fileName, "RemoveFile");
    INetCheck(FtpDeleteFile(handle_, fileName.c_str()), this, "RemoveFile");
}

void TQXFtpConnection::Command(const std::string& cmd, bool expectResponse, TINetTransferMode transferMode) {
    HINTERNET response = 0;
    INetCheck(FtpCommand(handle_, expectResponse, TransferFlags(transferMode), cmd.c_str(), Context(), &response), this,
              "FtpCommand");
    if (response != 0) InternetCloseHandle(response);
}

void TQXFtpConnection::DownloadFile(const std::string& remoteFile, const std::string& localFile, bool failIfExists,
                                    TINetTransferMode transferMode, LongWord localAttributes) {
    CheckName("RemoteFile", remoteFile, "DownloadFile");
    INetCheck(FtpGetFile(handle_, remoteFile.c_str(), localFile.c_str(), failIfExists, localAttributes,
                         TransferFlags(transferMode), Context()),
              this, "DownloadFile");
}

void TQXFtpConnection::UploadFile(const std::string& localFile, const std::string& remoteFile,
                                  TINetTransferMode transferMode) {
    CheckName("RemoteFile", remoteFile, "UploadFile");
    INetCheck(FtpPutFile(handle_, localFile.c_str(), remoteFile.c_str(), TransferFlags(transferMode), Context()), this,
              "UploadFile");
}

void TQXFtpConnection::ReadFileList(const std::string& searchFile) {
    if (file_list_valid_) return;
    CheckName("SearchFile", searchFile, "ReadFileList");
    file_list_->Clear();
    WIN32_FIND_DATA findData;
    const HINTERNET find = FtpFindFirstFile(handle_, searchFile.c_str(), &findData, 0, Context());
    if (find == 0) {
        const auto error = static_cast<int>(GetLastError());
        if (error == static_cast<int>(ERROR_NO_MORE_FILES)) return;
        throw EQXInetException(error, this, "ReadFileList");
    }
    TryFinally(
        [&] {
            for (bool found = true; found;) {
                // The list takes the entry over only once it holds it.
                auto entry = New<TQXFileEntry>(findData, std::string(), false);
                file_list_->Add(entry.get());
                entry.release();
                found = InternetFindNextFile(find, &findData);
                if (found) continue;
                const auto error = static_cast<int>(GetLastError());
                if (error != static_cast<int>(ERROR_NO_MORE_FILES)) throw EQXInetException(error, this, "ReadFileList");
            }
        },
        [&] { INetCheck(InternetCloseHandle(find), this, "ReadFileList"); });
}

void TQXFtpConnection::ReadFileContents(const std::string& remoteFile, TStream* dest, TINetTransferMode transferMode) {
    if (remoteFile.empty() || !dest) return;
    CheckName("RemoteFile", remoteFile, "ReadFileContents");
    const auto blockSize = static_cast<LongWord>(TransferBufferSize);
    std::vector<char> buffer(blockSize);
    const HINTERNET file =
        FtpOpenFile(handle_, remoteFile.c_str(), GENERIC_READ, TransferFlags(transferMode), Context());
    INetCheck(file != 0, this, "ReadFileContents");
    TryFinally(
        [&] {
            for (LongWord read = blockSize; read > 0;) {
                INetCheck(InternetReadFile(file, buffer.data(), blockSize, &read), this, "InternetReadFile");
                if (read > 0) dest->WriteBuffer(buffer.data(), read);
            }
        },
        [&] { INetCheck(InternetCloseHandle(file), this, "ReadFileContents"); });
}

void TQXFtpConnection::WriteFileContents(const std::string& remoteFile, TStream* source,
                                         TINetTransferMode transferMode) {
    if (remoteFile.empty() || !source) return;
    CheckName("RemoteFile", remoteFile, "WriteFileContents");
    const auto blockSize = static_cast<LongWord>(TransferBufferSize);
    std::vector<char> buffer(blockSize);
    const HINTERNET file =
        FtpOpenFile(handle_, remoteFile.c_str(), GENERIC_WRITE, TransferFlags(transferMode), Context());
    INetCheck(file != 0, this, "WriteFileContents");
    TryFinally(
        [&] {
            for (;;) {
                const auto count = static_cast<LongWord>(source->Read(buffer.data(), blockSize));
                if (count == 0) break;
                LongWord written = 0;
                INetCheck(InternetWriteFile(file, buffer.data(), count, &written), this, "InternetWriteFile");
                if (written != count) throw EQXInetException(RStrServerWriteError.str(), this, "WriteFileContents");
            }
        },
        [&] { INetCheck(InternetCloseHandle(file), this, "WriteFileContents"); });
}

}  // namespace qx
