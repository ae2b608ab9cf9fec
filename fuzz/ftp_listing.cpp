// The lines of an FTP server's directory listing, in either form.

#include "fuzz/fuzz_target.h"
#include "platform/internet/internal/listing.h"

QX_FUZZ_TARGET(ftp_listing) {
    using namespace qx::internet;
    for (std::string_view rest = input; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Without a newline, end is npos and the line was all that remained. Adding 1 to npos
        // would wrap to 0, remove nothing and repeat the line forever.
        rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Each line goes to both parsers, so each also meets the other's form.
        for (auto parse : {&ParseMlsd, &ParseList}) {
            if (const auto entry = parse(line)) {
                const std::string& name = entry->cFileName;
                qx::fuzz::Expect(!name.empty() && name != "." && name != "..", "a listed file has a name of its own");
            }
        }
    }
}
