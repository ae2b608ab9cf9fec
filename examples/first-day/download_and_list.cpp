// An HTTP download with a progress count, and the listing of an FTP folder.
// usage: download_and_list HTTP-PORT FTP-PORT      both servers on this machine; the FTP one lets anyone in

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/files/file_entry.h"
#include "foundation/interfaces/collections.h"
#include "foundation/streams/istreams.h"
#include "inet/ftp_connection.h"
#include "inet/http_connection.h"
#include "inet/inet_errors.h"
#include "platform/rtl/memory_stream.h"

int main(int argc, char** argv) {
    using namespace qx;
    if (argc != 3) {
        std::fputs(
            "usage: download_and_list HTTP-PORT FTP-PORT\n"
            "  downloads /report.bin from the web server at 127.0.0.1:HTTP-PORT, then lists the folder of the\n"
            "  FTP server at 127.0.0.1:FTP-PORT, which lets anyone in\n",
            stderr);
        return 2;
    }
    // A server that is not there, or that answers with an error, ends the program with the reason.
    try {
        auto session = New<TQXInternetSession>(nullptr);

        auto web = New<TQXHttpConnection>(nullptr);
        web->SetSession(session.get());
        web->SetServerName("127.0.0.1");
        web->SetServerPort(static_cast<Word>(std::stoi(argv[1])));
        auto request = web->CreateHttpRequest("GET", "/report.bin", 0, "");
        request->SendRequest("", nullptr, 0);
        HttpCheck(request->GetIntHeader(HTTP_QUERY_STATUS_CODE, 0), {200}, "", request, "Download");
        // The length as text: the number may be beyond what an int holds. No header, no length: the bar cannot fill.
        const std::int64_t length = std::stoll(request->GetStrHeader(HTTP_QUERY_CONTENT_LENGTH, "0"));
        const auto content = New<TMemoryStream>();
        int shown = -1;
        request->ReadResponseContent(
            NewRef<TQXStreamAdapter>(content.get(), false, true).get(), [&](LongWord progress, bool& cancel) {
                // The count is 32 bits: times 100 it overflows from 43 MB on.
                const int percent = length > 0 ? static_cast<int>(100 * std::int64_t{progress} / length) : 0;
                if (percent / 25 != shown / 25) std::printf("%d%%\n", percent);
                shown = percent;
                cancel = false;
            });
        std::printf("%lld of %lld bytes\n", static_cast<long long>(content->GetSize()), static_cast<long long>(length));

        auto ftp = New<TQXFtpConnection>(nullptr);
        ftp->SetSession(session.get());
        ftp->SetServerName("127.0.0.1");
        ftp->SetServerPort(static_cast<Word>(std::stoi(argv[2])));
        ftp->SetUserName("anonymous");
        ftp->Open();
        ftp->ReadFileList("*");
        // The list is an object list of file entries, reached through its interfaces.
        const auto list = Query<IQXObjectList>(ftp->GetFileList());
        const int count = Query<IQXGetCount>(list.get())->GetCount();
        for (int index = 0; index < count; ++index) {
            const auto* entry = As<TQXFileEntry>(list->GetItem(index));
            std::printf("%s\t%lld bytes\n", entry->GetFileName().c_str(),
                        static_cast<long long>(entry->GetSizeInBytes()));
        }
        return content->GetSize() == length && count > 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "download_and_list: %s\n", error.what());
        return 1;
    }
}
