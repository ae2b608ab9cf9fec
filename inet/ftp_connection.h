#pragma once

// FTP connections, and the stream over a handle that reads or writes a transfer.

#include <string>

#include "foundation/collections/lists.h"
#include "foundation/streams/istreams.h"
#include "inet/internet_components.h"

namespace qx {

/// A file of the server, or the body of an HTTP request or response, read or written through the handle of another
/// object, which it keeps. Released, it traces how many bytes it moved.
class TQXInetFileStream : public Implements<TQXISequentialStream, IGetContentInformation> {
    QX_CLASS(TQXInetFileStream, TQXISequentialStream);

public:
    std::string GetContentType() const override { return content_type_; }
    std::string GetContentEncoding() const override { return content_encoding_; }
    /// A transfer that breaks answers a failure code (0x80070000 and the internet error code).
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override;
    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override;
    /// The internet error code of the last read or write when it failed through the handle, and 0 when it did not.
    int LastFailureCode() const { return failure_code_; }

protected:
    /// `mode` is STGM_READ or STGM_WRITE. The owner's `IQXGetHandle` is asked for the handle at each transfer.
    void Create(IUnknown* handleOwner, int mode, const std::string& name, const std::string& contentType,
                const std::string& contentEncoding, std::int64_t size, std::int64_t position, bool refLifeTime);
    void Destroy() override;
    void InternalRead(void* buffer, LongWord count, LongWord& bytesRead) override;
    void InternalWrite(const void* buffer, LongWord count, LongWord& bytesWritten) override;

private:
    HINTERNET Handle() const;
    HRESULT Failure(HRESULT result) const;

    Ref<IUnknown> handle_owner_;
    std::string content_type_;
    std::string content_encoding_;
    int failure_code_ = 0;
};

/// An FTP server: its directories and files, listings and transfers. Names that hold a line break or a NUL are
/// refused, for they would send further commands. None of the operations opens the connection.
class TQXFtpConnection : public TQXInternetConnection {
    QX_CLASS(TQXFtpConnection, TQXInternetConnection);

public:
    std::string CurrentDirectory();
    void ChangeDirectory(const std::string& directory);
    void CreateDirectory(const std::string& directory);
    void RemoveDirectory(const std::string& directory);
    void RenameFile(const std::string& oldName, const std::string& newName);
    void RenameDirectory(const std::string& oldName, const std::string& newName);
    void RemoveFile(const std::string& fileName);
    /// Sends the text as it is. With `expectResponse` the command's output is read over a data connection and dropped.
    void Command(const std::string& cmd, bool expectResponse, TINetTransferMode transferMode);
    /// Of the local attributes only FILE_ATTRIBUTE_READONLY has an effect.
    void DownloadFile(const std::string& remoteFile, const std::string& localFile, bool failIfExists,
                      TINetTransferMode transferMode, LongWord localAttributes);
    void UploadFile(const std::string& localFile, const std::string& remoteFile, TINetTransferMode transferMode);

    /// Replaces the file list with the entries that the pattern or path matches, in the server's order.
    void ReadFileList(const std::string& searchFile);
    void InvalidateFileList() { file_list_valid_ = false; }
    /// The list of `TQXFileEntry` objects; it outlives closing, and goes with the component.
    Ref<IUnknown> GetFileList() const { return file_list_.get(); }

    /// Copy the whole file, block by block, until the source has no more. Nothing happens for an empty name or a
    /// null stream.
    void ReadFileContents(const std::string& remoteFile, TStream* dest, TINetTransferMode transferMode);
    void WriteFileContents(const std::string& remoteFile, TStream* source, TINetTransferMode transferMode);

protected:
    using TQXInternetConnection::Create;
    void Create(TComponent* owner) override;
    void Destroy() override;
    void SetDefaultValues() override;

private:
    void CheckName(std::string_view name, std::string_view text, std::string_view routineName);

    Owned<TQXObjectList> file_list_;
    bool file_list_valid_ = false;
};

}  // namespace qx
