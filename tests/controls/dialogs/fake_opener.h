#pragma once

#include <cstdlib>

#include "foundation/files/files.h"
#include "platform/rtl/file_stream.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {

/// Stands in for the desktop's opener while it lives, and tells the one argument that it got.
class FakeOpener {
public:
    FakeOpener() {
        // The name appears once the whole argument is in the file.
        New<TFileStream>(script_, fmCreate)
            ->WriteBytes("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.url\"\n");
        EXPECT_EQ(RunCommand("chmod +x " + script_).status, 0);
        setenv("PATH", (folder_.Path() + ":" + path_).c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "X-Generic", 1);
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;
    ~FakeOpener() { setenv("PATH", path_.c_str(), 1); }

    /// Waits for it; empty when nothing was opened.
    std::string Opened() const {
        if (!WaitFor([this] { return QXFileExists(script_ + ".url"); })) return {};
        return New<TFileStream>(script_ + ".url", fmOpenRead)->ReadToEnd();
    }

private:
    TempFolder folder_;
    std::string script_ = folder_ / "xdg-open";
    std::string path_ = getenv("PATH");
};

}  // namespace qx::test
